#pragma once
// The program's settings live in a store with registry semantics: keys under
// the current user's root that are opened (created or not), hold named
// 32-bit integer and text values, and are closed. On Windows this is the
// registry (HKEY_CURRENT_USER); elsewhere a small per-user file under the
// standard configuration folder (XDG_CONFIG_HOME).
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The program's folder in the user's configuration folder, where the store
// and what else the program keeps for the user live; empty where the user
// has no configuration folder (then nothing is kept).
QString ConfigFolder();

class SettingsKey {
public:
    SettingsKey();
    ~SettingsKey();
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    // Opens the key (path with backslashes, such as "Software\\RGB Colour
    // Picker"); with create, a missing key is made. False when it cannot be.
    bool Open(const std::string& path, bool create);
    bool IsOpen() const;
    // False when the key is not open, the value is missing, or the value is
    // not a 32-bit integer.
    bool ReadInteger(const std::string& name, std::int32_t& value) const;
    // False when the key is not open or has gone, or the write failed.
    bool WriteInteger(const std::string& name, std::int32_t value);
    // A text value (the copy formats chosen in the window). False when the
    // key is not open, the value is missing or not a text.
    bool ReadString(const std::string& name, std::string& value) const;
    // One line: line breaks in the value are kept as blanks. A text too long
    // for the store to read back (see StringFits) is refused.
    bool WriteString(const std::string& name, const std::string& value);
    // Whether the store keeps this text value whole: a value line is read up
    // to 64 KiB, so a text of tens of thousands of characters may not fit.
    static bool StringFits(const std::string& name, const std::string& value);
    void Close();

    // Removes a key and its values (tests, and a user resetting settings).
    static bool DeleteKey(const std::string& path);

    class Backend;

private:
    std::unique_ptr<Backend> backend_;
};

} // namespace platform
