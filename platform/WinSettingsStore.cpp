// The settings store on Windows is the registry itself, under
// HKEY_CURRENT_USER, with integers as REG_DWORD values. A key deleted while it
// is open stays deleted: the registry then fails every write through the old
// handle (ERROR_KEY_DELETED), which is the failure the options dialog reports.
#include "platform/SettingsStore.h"

#include <QString>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace platform {

namespace {

// Converts UTF-8 text to the wide text the registry's W functions take, by way of QString.
std::wstring Wide(const std::string& utf8) { return QString::fromStdString(utf8).toStdWString(); }

} // namespace

// Owns one open registry handle and closes it on destruction; copying is deleted, so no two owners
// close the same handle.
class SettingsKey::Backend {
public:
    explicit Backend(HKEY key) : key_(key) {}
    ~Backend() { RegCloseKey(key_); }
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    HKEY Key() const { return key_; }

private:
    HKEY key_;
};

SettingsKey::SettingsKey() = default;
SettingsKey::~SettingsKey() = default;

// Any key held before is closed first, so a failed open leaves the object closed. The path is
// relative to HKEY_CURRENT_USER; with create, missing keys along it are made.
bool SettingsKey::Open(const std::string& path, bool create)
{
    Close();
    if (path.empty())
        return false;
    const std::wstring wpath = Wide(path);
    const REGSAM access = KEY_QUERY_VALUE | KEY_SET_VALUE;
    HKEY key = nullptr;
    const LONG rc = create
        ? RegCreateKeyExW(HKEY_CURRENT_USER, wpath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                          &key, nullptr)
        : RegOpenKeyExW(HKEY_CURRENT_USER, wpath.c_str(), 0, access, &key);
    if (rc != ERROR_SUCCESS)
        return false;
    backend_ = std::make_unique<Backend>(key);
    return true;
}

bool SettingsKey::IsOpen() const { return backend_ != nullptr; }

bool SettingsKey::ReadInteger(const std::string& name, std::int32_t& value) const
{
    if (!backend_)
        return false;
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof(data);
    const std::wstring wname = Wide(name);
    // A value longer than a DWORD answers ERROR_MORE_DATA and so fails here too.
    if (RegQueryValueExW(backend_->Key(), wname.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size)
            != ERROR_SUCCESS
        || type != REG_DWORD || size != sizeof(data))
        return false;
    // The DWORD's bits are taken as they are, so a stored 0xFFFFFFFF reads back as -1, matching
    // the cast in WriteInteger.
    value = std::int32_t(data);
    return true;
}

bool SettingsKey::WriteInteger(const std::string& name, std::int32_t value)
{
    if (!backend_)
        return false;
    // Negative values are stored by their two's-complement bits, for example -1 as 0xFFFFFFFF.
    const DWORD data = DWORD(value);
    const std::wstring wname = Wide(name);
    return RegSetValueExW(backend_->Key(), wname.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                          sizeof(data))
        == ERROR_SUCCESS;
}

bool SettingsKey::ReadString(const std::string& name, std::string& value) const
{
    if (!backend_)
        return false;
    const std::wstring wname = Wide(name);
    DWORD type = 0;
    DWORD bytes = 0;
    // The first query only learns the type and the byte size, which counts any terminating null.
    if (RegQueryValueExW(backend_->Key(), wname.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS
        || type != REG_SZ)
        return false;
    // One wide character more than the data, so the buffer ends in a null even when the stored
    // text has none.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(backend_->Key(), wname.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes)
            != ERROR_SUCCESS
        || type != REG_SZ)
        return false;
    // The second query leaves in bytes what it actually copied; a value that grew since the first
    // query fails here instead.
    text.resize(bytes / sizeof(wchar_t));
    // Registry strings usually keep their terminating null inside the stored size, so trailing
    // nulls are dropped.
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    value = QString::fromStdWString(text).toStdString();
    return true;
}

// The registry keeps texts far longer than any the program writes.
bool SettingsKey::StringFits(const std::string&, const std::string&) { return true; }

bool SettingsKey::WriteString(const std::string& name, const std::string& value)
{
    if (!backend_)
        return false;
    const std::wstring wname = Wide(name);
    const std::wstring wvalue = Wide(value);
    // The size counts the terminating null, so "ab" is stored as three wide characters, six bytes.
    const DWORD bytes = DWORD((wvalue.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(backend_->Key(), wname.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wvalue.c_str()),
                          bytes)
        == ERROR_SUCCESS;
}

// Destroying the backend closes the handle, after which reads and writes return false.
void SettingsKey::Close() { backend_.reset(); }

// Works by path from HKEY_CURRENT_USER, apart from any handle this object holds. An empty path is
// refused because it would name HKEY_CURRENT_USER itself.
bool SettingsKey::DeleteKey(const std::string& path)
{
    if (path.empty())
        return false;
    const std::wstring wpath = Wide(path);
    return RegDeleteTreeW(HKEY_CURRENT_USER, wpath.c_str()) == ERROR_SUCCESS;
}

} // namespace platform
