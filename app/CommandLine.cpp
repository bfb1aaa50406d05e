/*
 * Runs the program as a command-line tool. RunCommandLine parses argv into an Invocation and
 * checks it against two tables: kCommands, with one row per usage line, each holding an operand
 * range and a runner, and kOptions, which says which commands each option goes with. It then calls
 * the chosen command's runner, whose return value is the exit status. Parse errors and bad option
 * values print a message followed by the full usage and give kUsage. Commands with much output
 * build it in an Output buffer, which stops at the first failed write and turns that failure into
 * kFailed.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/ExitStatus.h"
#include "app/PickCommand.h"
#include "app/ReadingSpace.h"
#include "app/SamplingMethod.h"
#include "app/StandardStreams.h"
#include "colour/ColorFormats.h"
#include "colour/ColorTemplate.h"
#include "colour/Contrast.h"
#include "platform/Palettes.h"
#include "platform/PickHistory.h"
#include "platform/Translation.h"

using translation::Tr;

namespace {

using exit_status::kFailed;
using exit_status::kOk;
using exit_status::kUsage;

std::string S(const QString& text) { return text.toStdString(); }

// `format` (a translated text) with %1, %2 ... replaced by `args` byte for
// byte: what the user typed need not be UTF-8, and the line that echoes it
// shows such bytes escaped, which a QString would have lost.
std::string Fill(const QString& format, std::initializer_list<std::string_view> args)
{
    return FillIn(S(format), args);
}

// The --method names, as a message lists them.
std::string Methods() { return MethodChoices(S(Tr("CommandLine", " or ", "before the last of a list: a, b or c"))); }

// What the arguments asked for, checked against the tables below.
struct Invocation {
    char* program; // argv[0], for a command that makes a QApplication
    std::string_view command;
    // Options given with a value, in the order given; Parse rejects a second one of the same name,
    // so the first match Value finds is the only one.
    std::vector<std::pair<std::string_view, std::string_view>> values; // option, value
    // Switches given, held by their table names.
    std::vector<std::string_view> flags;
    // Arguments that are not options, including every argument after "--".
    std::vector<std::string_view> operands;

    // The result points into values, so it stays valid as long as the invocation does.
    const std::string_view* Value(std::string_view option) const
    {
        for (const auto& [name, value] : values)
            if (name == option)
                return &value;
        return nullptr;
    }
    bool Has(std::string_view flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }
};

// A command: the option that names it, its usage line, its one-line
// description (in English, written translated), the fewest and the most operands it takes (-1: no limit) and
// what runs it. A command is one row of kCommands and each of its options
// one row of kOptions.
struct Command {
    std::string_view name;
    std::string_view synopsis;
    std::string_view summary;
    // A maxOperands of -1 means no limit (--convert). Parse checks both bounds before any runner
    // is called, so a runner may index operands below minOperands without checking.
    int minOperands, maxOperands;
    int (*run)(const Invocation&);
};

// An option of one or more commands; value names its argument (empty for a
// switch).
struct Option {
    std::string_view name;
    std::string_view value;
    // Unused slots are empty views, which match no command, since a parsed invocation always names
    // one.
    std::array<std::string_view, 4> commands;
};

int RunContrast(const Invocation&);
int RunConvert(const Invocation&);
int RunFormats(const Invocation&);
int RunHelp(const Invocation&);
int RunHistory(const Invocation&);
int RunPalette(const Invocation&);
int RunPalettes(const Invocation&);
int RunPick(const Invocation&);
int RunVersion(const Invocation&);

// Both --palette rows share a name and a runner; CommandNamed finds the first, so the second only
// adds its usage line. The summaries are marked for translation here and translated when Usage
// prints them.
constexpr Command kCommands[] = {
    {"--pick", "--pick [--format F] [--copy] [--method M] [--space S]",
     QT_TRANSLATE_NOOP("CommandLine",
                       "pick one colour on the screen and print it in format F; with --copy also leave it on the "
                       "clipboard; M is <methods> (default: the window's setting)"),
     0, 0, RunPick},
    {"--contrast", "--contrast COLOUR COLOUR",
     QT_TRANSLATE_NOOP("CommandLine", "write the contrast ratio of two colours (WCAG 2.2) and the levels it passes"),
     2, 2, RunContrast},
    {"--convert", "--convert [--format F] [COLOUR...]",
     QT_TRANSLATE_NOOP("CommandLine", "write each COLOUR, or each line of standard input, in format F"), 0, -1,
     RunConvert},
    {"--formats", "--formats", QT_TRANSLATE_NOOP("CommandLine", "list the formats, each with an example"), 0, 0,
     RunFormats},
    {"--help", "--help", QT_TRANSLATE_NOOP("CommandLine", "show this help"), 0, 0, RunHelp},
    {"--history", "--history [--format F]",
     QT_TRANSLATE_NOOP("CommandLine", "write the colours picked, newest first, in format F"), 0, 0, RunHistory},
    {"--version", "--version", QT_TRANSLATE_NOOP("CommandLine", "show the version"), 0, 0, RunVersion},
    {"--palettes", "--palettes", QT_TRANSLATE_NOOP("CommandLine", "list the palettes"), 0, 0, RunPalettes},
    {"--palette", "--palette NAME [--format F]",
     QT_TRANSLATE_NOOP("CommandLine",
                       "write the colours of palette NAME in format F, each with a tab and its name where it has one"),
     0, 1, RunPalette},
    {"--palette", "--palette NAME --add COLOUR [NAME]",
     QT_TRANSLATE_NOOP("CommandLine", "add COLOUR to palette NAME, with the name given, making the palette if needed"),
     0, 1, RunPalette},
};

// --palette is both an option with a value and a command name. Parse keeps it as an option and
// makes it the command only afterwards, when no other command was named.
constexpr Option kOptions[] = {
    {"--format", "F", {"--convert", "--pick", "--history", "--palette"}},
    {"--copy", "", {"--pick"}},
    {"--method", "M", {"--pick"}},
    {"--space", "S", {"--pick"}},
    // Also a command of its own: given without another command, it is the
    // command --palette.
    {"--palette", "NAME", {"--pick", "--palette"}},
    {"--add", "COLOUR", {"--palette"}},
};

// What --pick's summary goes on to say of --space.
constexpr const char* kSpaceSummary = QT_TRANSLATE_NOOP(
    "CommandLine", "; S is screen (the value the screen stores) or srgb (that value turned into sRGB through the "
                   "monitor's colour profile, on X11; default: the window's setting)");

const Command* CommandNamed(std::string_view name)
{
    // A linear search in table order, so a name listed twice yields its first row.
    for (const Command& c : kCommands)
        if (c.name == name)
            return &c;
    return nullptr;
}

const Option* OptionNamed(std::string_view name)
{
    for (const Option& o : kOptions)
        if (o.name == name)
            return &o;
    return nullptr;
}

bool Applies(const Option& o, std::string_view command)
{
    return std::find(o.commands.begin(), o.commands.end(), command) != o.commands.end();
}

std::string Usage()
{
    // Summaries start at column 31 and wrap to stay within 79 columns.
    constexpr std::size_t column = 31, width = 79;
    std::string text = S(Tr("CommandLine", "Usage:")) + "\n";
    auto line = [&](std::string_view synopsis, std::string_view summary) {
        std::string l = "  tinquor";
        if (!synopsis.empty())
            l.append(" ").append(synopsis);
        // The summary goes beside the synopsis when there is room, else on
        // the lines below, wrapped at word boundaries.
        if (l.size() + 1 >= column) {
            text += l + "\n";
            l.clear();
        }
        while (!summary.empty()) {
            l.resize(column, ' ');
            std::size_t take = summary.size();
            // When more than the 48 columns left would be needed, the piece ends at the last blank
            // at or before offset 48; if there is no such blank, the whole rest of the summary
            // goes on that line.
            if (column + take > width) {
                take = summary.rfind(' ', width - column);
                if (take == std::string_view::npos)
                    take = summary.size();
            }
            l += summary.substr(0, take);
            text += l + "\n";
            l.clear();
            // take + 1 also drops the blank the line broke at; min stops the last piece from going
            // past the end.
            summary.remove_prefix(std::min(summary.size(), take + 1));
        }
    };
    line("", S(Tr("CommandLine", "open the window")));
    for (const Command& c : kCommands) {
        // The choices a summary names come from the program's own list.
        std::string summary = S(Tr("CommandLine", c.summary.data()));
        if (const std::size_t at = summary.find("<methods>"); at != std::string::npos)
            summary.replace(at, 9, Methods());
        if (c.name == "--pick")
            summary += S(Tr("CommandLine", kSpaceSummary));
        line(c.synopsis, summary);
    }
    return text;
}

void Error(const std::string& message) { streams::Say(message); }

int UsageError(const std::string& message)
{
    Error(message);
    // The full usage follows every such message, and the status is kUsage.
    streams::WriteError(Usage());
    return kUsage;
}

// Turns the arguments into an invocation, or gives the usage error.
Parsed<Invocation> Parse(char* program, const std::vector<std::string_view>& args)
{
    using Result = Parsed<Invocation>;
    Invocation inv{program, {}, {}, {}, {}};
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // An argument is an option only when a "-" is followed by "-" or a letter, so "-" alone
        // and text such as "-0.5" are operands; after "--" every argument is one.
        const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-' &&
                              (arg[1] == '-' || (arg[1] >= 'a' && arg[1] <= 'z') || (arg[1] >= 'A' && arg[1] <= 'Z'));
        if (!isOption) {
            inv.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Both "--format=html" and "--format html" give a value; the name is what comes before
        // "=".
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        // A command name that is also an option (--palette) skips this branch. Naming the same
        // command twice is accepted, while a second, different command is an error.
        if (const Command* c = CommandNamed(name); c && !OptionNamed(name)) {
            if (equals != std::string_view::npos)
                return Result::Error(Fill(Tr("CommandLine", "%1 takes no value"), {name}));
            if (!inv.command.empty() && inv.command != c->name)
                return Result::Error(Fill(Tr("CommandLine", "%1 and %2 do not go together"), {inv.command, c->name}));
            inv.command = c->name;
            continue;
        }
        const Option* o = OptionNamed(name);
        if (!o)
            return Result::Error(Fill(Tr("CommandLine", "unknown option %1"), {name}));
        // A repeated option is rejected whether it is a switch or takes a value.
        if (inv.Value(o->name) || inv.Has(o->name))
            return Result::Error(Fill(Tr("CommandLine", "%1 is given twice"), {o->name}));
        if (o->value.empty()) {
            if (equals != std::string_view::npos)
                return Result::Error(Fill(Tr("CommandLine", "%1 takes no value"), {o->name}));
            inv.flags.push_back(o->name);
        } else if (equals != std::string_view::npos) {
            inv.values.emplace_back(o->name, arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value even when it looks like an option: "--format
            // --copy" sets the format to "--copy".
            inv.values.emplace_back(o->name, args[++i]);
        } else {
            return Result::Error(Fill(Tr("CommandLine", "%1 needs a value (%2)"), {o->name, o->value}));
        }
    }
    // Of the options, only --palette is also a command name, so with no command named, "--palette
    // NAME" becomes the command --palette; with --pick given, it stays an option of the pick.
    if (inv.command.empty())
        for (const auto& v : inv.values)
            if (CommandNamed(v.first))
                inv.command = v.first;
    if (inv.command.empty()) {
        std::string names;
        for (const Command& c : kCommands)
            if (CommandNamed(c.name) == &c)
                names += (names.empty() ? "" : ", ") + std::string(c.name);
        return Result::Error(Fill(Tr("CommandLine", "no command given (one of %1)"), {names}));
    }
    auto misplaced = [&](std::string_view option) -> Parsed<Invocation> {
        return Result::Error(Fill(Tr("CommandLine", "%1 does not go with %2"), {option, inv.command}));
    };
    // OptionNamed cannot return null here, because every stored name came from kOptions.
    for (const auto& v : inv.values)
        if (!Applies(*OptionNamed(v.first), inv.command))
            return misplaced(v.first);
    for (std::string_view f : inv.flags)
        if (!Applies(*OptionNamed(f), inv.command))
            return misplaced(f);
    const Command& c = *CommandNamed(inv.command);
    // The first operand past the limit is the one named: "--contrast a b c" reports "c".
    if (c.maxOperands >= 0 && int(inv.operands.size()) > c.maxOperands)
        return Result::Error(Fill(Tr("CommandLine", "unexpected argument \"%1\""),
                                    {inv.operands[std::size_t(c.maxOperands)]}));
    if (int(inv.operands.size()) < c.minOperands)
        return Result::Error(Fill(Tr("CommandLine", "%1 needs %n arguments", nullptr, c.minOperands), {c.name}));
    return Result::Ok(std::move(inv));
}

// Standard output through one buffer written in large blocks. After the
// first failed write nothing more is written, and the command is to stop.
class Output
{
public:
    std::string& Buffer() { return buffer_; }
    void FlushIfFull()
    {
        // Writing in 64 KiB batches keeps long output from being held whole while each write stays
        // large.
        if (buffer_.size() >= 1 << 16)
            Flush();
    }
    void Flush()
    {
        // Only the first error number is kept; later buffers are cleared unwritten, so memory does
        // not grow while a failing command winds down.
        if (!error_ && !buffer_.empty())
            error_ = streams::WriteOut(buffer_);
        buffer_.clear();
    }
    bool Failed() const { return error_ != 0; }
    // Flushes; the exit status, having said why when the output failed.
    int End(int status)
    {
        Flush();
        if (!Failed())
            return status;
        // OutputFailure turns the kept error number into the message.
        Error(streams::OutputFailure(error_));
        return kFailed;
    }

private:
    std::string buffer_;
    int error_ = 0;
};

// Writes a command's whole output; the exit status.
int WriteWhole(const std::string& text)
{
    // Used by commands that build their whole text first; a failed write still yields kFailed with
    // its reason.
    Output out;
    out.Buffer() = text;
    return out.End(kOk);
}

// The longest line --convert reads: a colour's text is a few dozen bytes,
// and a longer line is skipped without being held.
constexpr std::size_t kMaxLineBytes = 64 * 1024;

// The writer of the format --format names (a format's name or a template),
// html when it names none.
Parsed<ColorWriter> WriterAsked(const Invocation& inv)
{
    const std::string_view* format = inv.Value("--format");
    // Without --format the writer is html. A name or template that ColorWriter::Parse rejects
    // comes back as a failure, which each caller turns into a usage error.
    return ColorWriter::Parse(format ? *format : "html");
}

int RunConvert(const Invocation& inv)
{
    const Parsed<ColorWriter> writer = WriterAsked(inv);
    if (!writer)
        return UsageError("--format: " + translation::Said(writer.message()));
    Output out;
    bool bad = false;
    // `where` names the argument or the line, its number in %1.
    auto fault = [&](const QString& where, std::size_t number, const std::string& why) {
        // What was written so far goes out first, so that a terminal shows
        // the message after the lines before it.
        out.Flush();
        Error(Fill(where, {std::to_string(number)}) + ": " + why);
        // A bad colour does not stop the run: the remaining colours are still converted, and the
        // status becomes kUsage at the end.
        bad = true;
    };
    auto convert = [&](std::string_view text, const QString& what, std::size_t number) {
        const Parsed<AlphaColor> colour = ReadAlphaColor(text);
        if (!colour)
            return fault(what, number, translation::Said(colour.message()));
        Message why;
        // Append can refuse a colour that the chosen format cannot write; its reason is reported
        // the same way as unreadable text.
        if (!writer.value().Append(out.Buffer(), colour.value(), &why))
            return fault(what, number, translation::Said(why));
        out.Buffer() += '\n';
        out.FlushIfFull();
    };

    if (!inv.operands.empty()) {
        // Operands come first, and standard input is read only when no colour was given; the loop
        // stops at a failed write.
        for (std::size_t i = 0; i < inv.operands.size() && !out.Failed(); ++i)
            convert(inv.operands[i], Tr("CommandLine", "argument %1"), i + 1);
        return out.End(bad ? kUsage : kOk);
    }

    // Standard input is read in 1 MiB chunks. Lines are cut out of each chunk as views, and only a
    // line split across chunks is copied into partial.
    std::vector<char> chunk(1 << 20);
    std::string partial;   // a line split between two chunks, up to the cap
    bool tooLong = false;  // the line being read is past the cap: skipped
    std::size_t line = 0;
    auto endLine = [&](std::string_view text) {
        // Every line is counted, blank or skipped, so the numbers in messages match the input's
        // line numbers.
        ++line;
        // A CRLF ending is accepted by dropping the carriage return.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (tooLong)
            fault(Tr("CommandLine", "line %1"), line,
                  Fill(Tr("CommandLine", "longer than %1 bytes: skipped"), {std::to_string(kMaxLineBytes)}));
        else if (text.find_first_not_of(" \t\f\v") != std::string_view::npos)
            convert(text, Tr("CommandLine", "line %1"), line); // a blank line is skipped
        partial.clear();
        tooLong = false;
    };
    int readError = 0;
    while (!out.Failed()) {
        const ssize_t n = ::read(0, chunk.data(), chunk.size());
        // A read interrupted by a signal is retried; any other error is remembered and ends the
        // loop as end of input does.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readError = errno;
        if (n <= 0)
            break;
        std::string_view data(chunk.data(), std::size_t(n));
        while (!out.Failed()) {
            const std::size_t end = data.find('\n');
            const std::string_view piece = data.substr(0, end);
            // Once partial and the piece together pass 64 KiB, the line is marked too long and
            // partial's memory is released; the rest of that line, up to its newline, is dropped
            // unstored. A 100 KiB line is reported once, at its newline, whether it sits in one
            // chunk or spans two.
            if (!tooLong && partial.size() + piece.size() > kMaxLineBytes) {
                tooLong = true;
                partial.clear();
                partial.shrink_to_fit();
            }
            if (end == std::string_view::npos) {
                if (!tooLong)
                    partial.append(piece);
                break;
            }
            // A line begun in an earlier chunk is completed in partial; otherwise the view into
            // the chunk is used directly.
            if (!partial.empty() && !tooLong) {
                partial.append(piece);
                endLine(partial);
            } else {
                endLine(piece);
            }
            // If the newline was the chunk's last byte, data becomes empty, the next find fails,
            // and the loop breaks to read more.
            data.remove_prefix(end + 1);
        }
    }
    // A last line without a newline is still converted, or reported if it was too long, even after
    // a read error and before that error is told.
    if (!out.Failed() && (!partial.empty() || tooLong))
        endLine(partial);
    if (readError) {
        // The buffer is flushed first so the message follows the lines converted before the
        // failure; if that flush fails, End reports the output failure instead.
        out.Flush();
        if (!out.Failed())
            Error(Fill(Tr("CommandLine", "cannot read standard input: %1"), {std::strerror(readError)}));
        return out.End(kFailed);
    }
    return out.End(bad ? kUsage : kOk);
}

int RunPick(const Invocation& inv)
{
    const Parsed<ColorWriter> writer = WriterAsked(inv);
    if (!writer)
        return UsageError("--format: " + translation::Said(writer.message()));
    std::optional<SamplingMethod> method;
    // Without --method the method is left empty, and the same holds for --space; by the --pick
    // summary, the pick then uses the window's setting.
    if (const std::string_view* name = inv.Value("--method")) {
        method = MethodNamed(*name);
        if (!method)
            return UsageError(Fill(Tr("CommandLine", "--method: unknown method \"%1\" (%2)"), {*name, Methods()}));
    }
    std::optional<ReadingSpace> space;
    if (const std::string_view* name = inv.Value("--space")) {
        space = SpaceNamed(*name);
        if (!space)
            return UsageError(Fill(Tr("CommandLine", "--space: unknown choice \"%1\" (%2)"),
                                   {*name, SpaceChoices(S(Tr("CommandLine", " or ", "before the last of a list: a, b or c")))}));
    }
    // --copy is a switch, so its presence alone asks for the clipboard.
    PickRequest request{writer.value(), method, inv.Has("--copy"), space};
    if (const std::string_view* palette = inv.Value("--palette")) {
        // Checked before the pick, so that no pick is made for nothing.
        request.palette = QString::fromUtf8(palette->data(), qsizetype(palette->size()));
        if (!palettes::PaletteLibrary().Exists(request.palette)) {
            Error(S(Tr("Palettes", "there is no palette %1").arg("\"" + request.palette + "\"")));
            return kUsage;
        }
    }
    return RunPickCommand(inv.program, request);
}

int RunHistory(const Invocation& inv)
{
    const Parsed<ColorWriter> writer = WriterAsked(inv);
    if (!writer)
        return UsageError("--format: " + translation::Said(writer.message()));
    history::PickHistory kept;
    // With no folder for the history, the command says why but still succeeds, since there is
    // nothing to list.
    if (kept.Path().isEmpty()) {
        Error(S(Tr("CommandLine", "no history is kept: neither XDG_STATE_HOME nor HOME names a folder")));
        return kOk;
    }
    std::vector<history::Pick> picks;
    if (const history::Result read = kept.Read(picks); !read) {
        Error(read.message.toStdString());
        return kFailed;
    }
    Output out;
    for (const history::Pick& pick : picks) {
        writer.value().Append(out.Buffer(), pick.colour);
        out.Buffer() += '\n';
    }
    return out.End(kOk);
}

int RunPalettes(const Invocation&)
{
    const palettes::PaletteLibrary library;
    // As with the history, a missing folder is reported but ends with kOk.
    if (library.Folder().isEmpty()) {
        Error(S(Tr("CommandLine", "no palettes are kept: neither XDG_DATA_HOME nor HOME names a folder")));
        return kOk;
    }
    QStringList names;
    if (const palettes::Result listed = library.List(names); !listed) {
        Error(S(listed.message));
        return kFailed;
    }
    Output out;
    for (const QString& name : names)
        out.Buffer() += S(name) + "\n";
    return out.End(kOk);
}

int RunPalette(const Invocation& inv)
{
    // The value is always present: Parse makes --palette the command only from a --palette value.
    const std::string_view nameGiven = *inv.Value("--palette");
    const QString name = QString::fromUtf8(nameGiven.data(), qsizetype(nameGiven.size()));
    palettes::PaletteLibrary library;
    if (const std::string_view* colourText = inv.Value("--add")) {
        if (inv.Value("--format"))
            return UsageError(Fill(Tr("CommandLine", "%1 does not go with %2"), {"--format", "--add"}));
        // An empty reason means the name is accepted.
        if (const QString why = palettes::WhyNotAName(name); !why.isEmpty())
            return UsageError("--palette: " + S(why));
        const Parsed<TColor> colour = ReadColor(*colourText);
        if (!colour) {
            Error("--add: " + translation::Said(colour.message()));
            return kUsage;
        }
        // The optional operand names the colour; without one, the entry's name is empty.
        const std::string colourName = inv.operands.empty() ? std::string() : std::string(inv.operands[0]);
        if (const palettes::Result added = library.Add(name, {{colour.value(), colourName}}, true); !added) {
            Error(S(added.message));
            return kFailed;
        }
        return kOk;
    }
    // Parse allows one operand for --palette because of --add, so without --add it is rejected
    // here.
    if (!inv.operands.empty())
        return UsageError(Fill(Tr("CommandLine", "unexpected argument \"%1\""), {inv.operands[0]}));
    const Parsed<ColorWriter> writer = WriterAsked(inv);
    if (!writer)
        return UsageError("--format: " + translation::Said(writer.message()));
    std::vector<PaletteEntry> entries;
    if (const palettes::Result read = library.Read(name, entries); !read) {
        Error(S(read.message));
        // A palette that does not exist is a usage error, as the help text says; other read
        // failures give kFailed.
        return read.unknown ? kUsage : kFailed;
    }
    Output out;
    for (const PaletteEntry& entry : entries) {
        writer.value().Append(out.Buffer(), entry.colour);
        // An entry without a name gets no tab, so its line holds only the colour.
        if (!entry.name.empty())
            out.Buffer() += "\t" + entry.name;
        out.Buffer() += '\n';
        out.FlushIfFull();
    }
    return out.End(kOk);
}

int RunContrast(const Invocation& inv)
{
    AlphaColor colours[2];
    bool bad = false;
    // Both arguments are checked before returning, so one run reports every bad colour.
    for (std::size_t i = 0; i < 2; ++i) {
        const Parsed<AlphaColor> colour = ReadAlphaColor(inv.operands[i]);
        const std::string where = Fill(Tr("CommandLine", "argument %1"), {std::to_string(i + 1)});
        if (!colour) {
            Error(where + ": " + translation::Said(colour.message()));
            bad = true;
        } else if (i == 1 && !colour.value().Opaque()) {
            // What shows through a translucent background is not known.
            Error(where + ": " + S(Tr("CommandLine", "the background has alpha: the second colour must be opaque")));
            bad = true;
        } else {
            colours[i] = colour.value();
        }
    }
    if (bad)
        return kUsage;
    // Translucent text shows as what it makes of the background.
    const TColor text = wcag::Over(colours[0], colours[1].colour);
    return WriteWhole(wcag::Contrast(text, colours[1].colour).Summary() + "\n");
}

int RunFormats(const Invocation&)
{
    constexpr TColor example = RGBColor(46, 139, 87);
    std::size_t width = 0;
    for (const ColorFormatInfo& info : ColorFormats())
        width = std::max(width, info.name.size());
    std::string text;
    for (const ColorFormatInfo& info : ColorFormats()) {
        text += info.name;
        // Names are padded to the longest plus two blanks: with a six-letter longest name, a
        // four-letter one gets four blanks, so the examples line up.
        text.append(width + 2 - info.name.size(), ' ');
        AppendColor(text, example, info.format);
        if (!info.exact)
            text += S(Tr("CommandLine", "  (not exact both ways: a colour without a name gets the nearest, after \"~\")"));
        text += '\n';
    }
    return WriteWhole(text);
}

int RunHelp(const Invocation&)
{
    std::string names;
    for (const ColorFormatInfo& info : ColorFormats()) {
        names += ' ';
        names += info.name;
    }
    // Each paragraph is translated whole, wrapped as its language wraps it;
    // the figures come from the constants the commands use.
    const auto number = [](long long n) { return QString::number(n); };
    // The help begins with the same usage text that follows usage errors, and the paragraphs after
    // it give the figures taken from the constants.
    std::string text = Usage();
    text += "\n";
    text += S(Tr("CommandLine", "F is a format's name (default html) or a template: any text with placeholders\n"
                                "in braces, such as \"{r} {g} {b}\" or \"0x{RX}{GX}{BX}\".\n"));
    text += "\n";
    text += Fill(Tr("CommandLine", "Formats:%1\n"), {names});
    text += "\n";
    text += S(Tr("CommandLine", "Template placeholders (each number as its format writes it, without \"%\"):\n"));
    text += TemplatePlaceholderHelp(33, translation::Said);
    text += "\n";
    text += S(Tr("CommandLine", "COLOUR is any text a format writes, #rgb, #rrggbb, r, g, b or a CSS colour\n"
                                "name such as rebeccapurple, in any letter case. A colour may have alpha:\n"
                                "#rgba, #rrggbbaa, r, g, b, a, transparent, \"/ A\" in a CSS function or a\n"
                                "fourth value in rgb() and hsl(). Every format writes it but delphi and\n"
                                "name, which report such a colour as an error.\n"));
    text += "\n";
    text += S(Tr("CommandLine",
                 "--pick picks as the window's pick button does, without the window: on X11\n"
                 "an overlay covers the monitors and a loupe beside the pointer shows what a\n"
                 "click takes (the arrow keys move the pointer by one pixel, ten with Shift;\n"
                 "the wheel zooms the loupe; Escape cancels); on Wayland desktops the\n"
                 "desktop's own colour picker opens.\n"
                 "The text goes to standard output; with --copy the clipboard keeps it after\n"
                 "the command has ended, until something else is copied. Each pick is kept\n"
                 "in $XDG_STATE_HOME/tinquor/history (else ~/.local/state/tinquor/history),\n"
                 "one a line, at most %1, which --history writes newest first.\n")
                  .arg(number(history::kMaxPicks)));
    text += "\n";
    text += S(Tr("CommandLine",
                 "--palettes lists the palettes kept in $XDG_DATA_HOME/tinquor/palettes (else\n"
                 "~/.local/share/tinquor/palettes), each a GIMP palette file NAME.gpl that GIMP,\n"
                 "Inkscape and Krita read too. --pick --palette NAME adds the pick to that\n"
                 "palette as well as to the history. A palette that does not exist is named on\n"
                 "standard error with the exit status %1 (--add makes it).\n")
                  .arg(number(kUsage)));
    text += "\n";
    text += S(Tr("CommandLine", "--contrast writes the ratio with two decimals, rounded down, then the levels\n"
                                "it passes, e.g. \"4.54 AA AA-large AAA-large\". A translucent first colour\n"
                                "(the text) is measured as it shows over the second, which must be opaque.\n"));
    text += "\n";
    text += S(Tr("CommandLine", "--convert skips blank lines; a line longer than %1 KiB is reported and skipped.\n"
                                "A command whose standard output fails says so and stops.\n")
                  .arg(number(kMaxLineBytes / 1024)));
    text += "\n";
    text += S(Tr("CommandLine",
                 "Exit status: %1 when all went well. %2 for a usage error; a text that is not\n"
                 "a colour (the others are still converted). %3 for a pick that cannot be made (no\n"
                 "display, no way to read the screen); a picked colour that cannot be printed\n"
                 "(it is still kept), or kept on the clipboard (then it is still printed).\n"
                 "%4 for a pick cancelled, and %5 when another command could not read or write.\n")
                  .arg(number(kOk), number(kUsage), number(exit_status::kCannotPick), number(exit_status::kCancelled),
                       number(kFailed)));
    return WriteWhole(text);
}

int RunVersion(const Invocation&)
{
    return WriteWhole("tinquor " TINQUOR_VERSION "\n");
}

} // namespace

std::optional<int> RunCommandLine(int argc, char** argv)
{
    // With only the program name nothing runs, and the empty result tells the caller so; by the
    // usage, that case opens the window.
    if (argc <= 1)
        return std::nullopt;
    // The views refer to the argv strings, which last for the whole run.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const Parsed<Invocation> inv = Parse(argv[0], args);
    if (!inv)
        return UsageError(inv.error());
    // Parse succeeded, so the command is in kCommands and the lookup finds it; the runner's return
    // is the exit status.
    return CommandNamed(inv.value().command)->run(inv.value());
}
