// The settings store outside Windows: each key is a small text file under the
// user's configuration folder, in the manner of a registry export, so a user
// can read and mend it by hand:
//
//     "Method"=dword:00000001
//     "Comment"="any text"
//
// The key "Software\RGB Colour Picker" is the file
// $XDG_CONFIG_HOME/tinquor/Software/RGB Colour Picker.reg; its subkeys live in
// the folder of the same name beside it. Every read looks at the file afresh,
// as the registry would show another writer's change.
//
// The file is the user's as much as ours, so a write changes the one line it
// sets and nothing else: every other byte (other encodings, blank lines, lone
// carriage returns, CRLF endings, a byte-order mark an editor put first) is
// copied through untouched. Files are streamed, never held whole, so a store
// of any size costs a few kilobytes. Reading and writing go through SafeFile:
// a store linked in from elsewhere keeps its link and its target is updated,
// a FIFO in its place is never waited on, a store without write permission
// is left as it is, and a write reads the store and puts its new copy in
// place under a lock, so that two copies of the program writing at once lose
// nothing. A write that fails anywhere (a full disk, say) leaves the store
// exactly as it was and reports the failure.
#if !defined(_WIN32)

#include "platform/SettingsStore.h"

#include "colour/ColorHexText.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace platform {

// The configuration folder: XDG_CONFIG_HOME, else ~/.config. Without either
// there is no folder of the user's to keep settings in, and nothing is kept
// (never a folder made up from the file-system root).
QString ConfigFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg + QStringLiteral("/tinquor");
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return home + QStringLiteral("/.config/tinquor");
    return {};
}

namespace {

// The folder-relative path of a key, or nothing for a path that could leave
// the settings folder or name no key at all.
std::optional<QString> KeyPath(const std::string& path)
{
    QStringList parts;
    for (const QString& part : QString::fromStdString(path).split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".") || part == QLatin1String("..") || part.contains(QLatin1Char('/'))
            || part.contains(QChar(0)))
            return std::nullopt;
        parts << part;
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

QByteArray Quote(const QByteArray& s)
{
    QByteArray out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// Reads a quoted text at text[pos] and moves pos past it.
std::optional<QByteArray> Unquote(const QByteArray& text, qsizetype& pos)
{
    if (pos >= text.size() || text[pos] != '"')
        return std::nullopt;
    QByteArray out;
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] == '"') {
            ++pos;
            return out;
        }
        if (text[pos] == '\\' && ++pos >= text.size())
            return std::nullopt;
        out += text[pos];
    }
    return std::nullopt;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// One line of a store as the scanner hands it over: where it lies in the
// file, and its first bytes, which is all a value line needs to be told.
struct Line {
    qint64 start = 0;       // offset of its first byte
    qint64 end = 0;         // offset past its ending
    QByteArray ending;      // "\n", "\r\n", or empty for a last line without one
    QByteArray head;        // the line without its ending, up to kHeadBytes
    bool restBlank = true;  // whatever lies beyond the head is blanks only
};

// Longer than any value line this program reads; the rest of a longer line
// is only looked at for whether it is blank.
constexpr qsizetype kHeadBytes = 64 * 1024;

// The name of a value line ("name"=data), and where its data starts in the
// head; nothing for any other line.
struct Value {
    QString name;
    qsizetype data;
};

std::optional<Value> ValueOf(const Line& line)
{
    qsizetype pos = 0;
    auto name = Unquote(line.head, pos);
    if (!name || pos >= line.head.size() || line.head[pos] != '=')
        return std::nullopt;
    return Value{QString::fromUtf8(*name), pos + 1};
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

std::optional<std::int32_t> DwordOf(const QByteArray& data)
{
    static const QByteArray prefix = "dword:";
    if (!data.startsWith(prefix))
        return std::nullopt;
    const auto v = HexNumber(std::string_view(data.constData() + prefix.size(), std::size_t(data.size() - prefix.size())));
    if (!v)
        return std::nullopt;
    return std::int32_t(*v);
}

// What an editor may put before the first line of a UTF-8 file. It belongs
// to no line: the first line starts after it, and a rewrite keeps it.
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF", 3);

// Calls visit for each line of the file in order until it returns false.
// False when the file cannot be read.
template <typename Visit>
bool ScanLines(QIODevice& f, Visit visit)
{
    if (!f.seek(0))
        return false;
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    Line line;
    qint64 length = 0;  // of the line's content so far
    char last = 0;      // its last byte
    auto addContent = [&](const char* p, qsizetype n) {
        const qsizetype room = std::min(n, kHeadBytes - line.head.size());
        line.head.append(p, room);
        for (qsizetype i = room; i < n && line.restBlank; ++i)
            line.restBlank = IsBlank(p[i]);
        length += n;
        if (n > 0)
            last = p[n - 1];
    };
    qint64 offset = 0;
    for (;;) {
        const qint64 got = f.read(chunk.data(), chunk.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        const char* p = chunk.constData();
        qsizetype from = 0;
        if (offset == 0 && QByteArrayView(p, got).startsWith(kByteOrderMark))
            line.start = from = kByteOrderMark.size();
        for (qsizetype i = 0; i < got; ++i) {
            if (p[i] != '\n')
                continue;
            addContent(p + from, i - from);
            // A carriage return right before the newline is part of the
            // ending; one anywhere else is part of the line.
            const bool crlf = length > 0 && last == '\r';
            if (crlf && length <= kHeadBytes)
                line.head.chop(1);
            static const QByteArray lf("\n"), crlfEnding("\r\n");
            line.ending = crlf ? crlfEnding : lf;
            line.end = offset + i + 1;
            if (!visit(std::as_const(line)))
                return true;
            // The next line reuses the head's storage: a store of many
            // lines costs no allocation per line.
            line.head.resize(0);
            line.ending = QByteArray();
            line.restBlank = true;
            line.start = offset + i + 1;
            length = 0;
            last = 0;
            from = i + 1;
        }
        addContent(p + from, got - from);
        offset += got;
    }
    if (offset > line.start) {
        line.end = offset;
        visit(std::as_const(line));
    }
    return true;
}

// What a store holds for one value name: the first line with that value,
// the ending the file's lines use and whether its last line is left open.
// A reader stops at the value's line; a writer needs the whole file.
struct Survey {
    bool readable = false;
    std::optional<Line> found;
    qsizetype data = 0;  // where the found line's data starts in its head
    QByteArray ending = "\n";
    bool endsOpen = false;
};

Survey SurveyStore(QIODevice& file, const QString& name, bool wholeFile)
{
    Survey s;
    bool first = true;
    s.readable = ScanLines(file, [&](const Line& l) {
        if (!s.found) {
            const auto v = ValueOf(l);
            if (v && SameName(v->name, name)) {
                s.found = l;
                s.data = v->data;
                if (!wholeFile)
                    return false;
            }
        }
        if (first && !l.ending.isEmpty())
            s.ending = l.ending;
        first = false;
        s.endsOpen = l.ending.isEmpty();
        return true;
    });
    return s;
}

} // namespace

class SettingsKey::Backend {
public:
    explicit Backend(const QString& file) : file_(file, {SafeFile::Links::WriteTarget, false}) {}

    // The value's data with blanks trimmed, when there is one and all of it
    // was seen.
    std::optional<QByteArray> Data(const QString& name) const
    {
        std::optional<QByteArray> data;
        file_.Read([&](QIODevice& in) {
            const Survey s = SurveyStore(in, name, false);
            if (s.found && s.found->restBlank)
                data = s.found->head.mid(s.data).trimmed();
            return s.readable;
        });
        return data;
    }

    // Sets one value: its line is replaced in place (keeping its ending), or
    // appended in the file's own line ending when there is none yet. A key
    // removed since it was opened stays removed, as in the registry.
    bool Write(const QString& name, const QByteArray& data)
    {
        // One value is one line: a name that would break the line is refused.
        if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
            return false;
        const QByteArray text = Quote(name.toUtf8()) + '=' + data;
        // What the reader could not read back is not written.
        if (text.size() > kHeadBytes)
            return false;
        const auto status = file_.Rewrite([&](QIODevice& in, SafeFile::Output& out) {
            const Survey s = SurveyStore(in, name, true);
            if (!s.readable)
                return false;
            const qint64 size = in.size();
            if (s.found)
                return out.CopyFrom(in, 0, s.found->start) && out.Write(text + s.found->ending)
                       && out.CopyFrom(in, s.found->end, size);
            return out.CopyFrom(in, 0, size) && (!s.endsOpen || out.Write(s.ending)) && out.Write(text + s.ending);
        });
        return status == SafeFile::Status::Ok;
    }

private:
    SafeFile file_;
};

SettingsKey::SettingsKey() = default;
SettingsKey::~SettingsKey() = default;

bool SettingsKey::Open(const std::string& path, bool create)
{
    Close();
    const QString base = ConfigFolder();
    const auto key = KeyPath(path);
    if (base.isEmpty() || !key)
        return false;
    const QString file = base + QLatin1Char('/') + *key + QStringLiteral(".reg");
    const QFileInfo info(file);
    if (!info.exists()) {
        if (!create || !QDir().mkpath(info.absolutePath()))
            return false;
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
    } else if (!info.isFile()) {
        return false;
    }
    backend_ = std::make_unique<Backend>(file);
    return true;
}

bool SettingsKey::IsOpen() const { return backend_ != nullptr; }

bool SettingsKey::ReadInteger(const std::string& name, std::int32_t& value) const
{
    if (!backend_)
        return false;
    const auto data = backend_->Data(QString::fromStdString(name));
    const auto v = data ? DwordOf(*data) : std::nullopt;
    if (!v)
        return false;
    value = *v;
    return true;
}

bool SettingsKey::WriteInteger(const std::string& name, std::int32_t value)
{
    if (!backend_)
        return false;
    return backend_->Write(QString::fromStdString(name),
                           QStringLiteral("dword:%1").arg(std::uint32_t(value), 8, 16, QLatin1Char('0')).toLatin1());
}

bool SettingsKey::ReadString(const std::string& name, std::string& value) const
{
    if (!backend_)
        return false;
    const auto data = backend_->Data(QString::fromStdString(name));
    if (!data)
        return false;
    qsizetype pos = 0;
    const auto text = Unquote(*data, pos);
    if (!text || pos != data->size())
        return false;
    value = text->toStdString();
    return true;
}

namespace {

// A text value as its line holds it: one value is one line.
QByteArray StoredText(const std::string& value)
{
    QByteArray text = QByteArray::fromStdString(value);
    text.replace('\n', ' ').replace('\r', ' ');
    return Quote(text);
}

} // namespace

bool SettingsKey::WriteString(const std::string& name, const std::string& value)
{
    if (!backend_)
        return false;
    return backend_->Write(QString::fromStdString(name), StoredText(value));
}

bool SettingsKey::StringFits(const std::string& name, const std::string& value)
{
    return Quote(QByteArray::fromStdString(name)).size() + 1 + StoredText(value).size() <= kHeadBytes;
}

void SettingsKey::Close() { backend_.reset(); }

bool SettingsKey::DeleteKey(const std::string& path)
{
    const QString base = ConfigFolder();
    const auto key = KeyPath(path);
    if (base.isEmpty() || !key)
        return false;
    const QString stem = base + QLatin1Char('/') + *key;
    QDir subkeys(stem);
    if (subkeys.exists())
        subkeys.removeRecursively();
    return QFile::remove(stem + QStringLiteral(".reg"));
}

} // namespace platform

#endif
