#pragma once
// The program's texts in the user's language. Every text a person reads is
// written in English in the code and looked up here, by a context (the
// window or command it belongs to) and that English text; a text the
// translation lacks, or any text when no translation is loaded, stays
// English. Copy texts, format names, settings and the history file's words
// are never looked up.
//
// The translation is tinquor_<language>.qm, searched for in the folders
// Folders() names, for the languages the locale lists (Qt reads LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG). Qt's own translation of its standard
// buttons and dialogs is loaded beside it where it is installed.
//
// The commands run before the application exists, when
// QCoreApplication::translate cannot see a translation: Tr() serves both.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <string>

class Message;

namespace translation {

// Loads the program's translation for `locale`, and Qt's own, in place of
// what was loaded before, and installs both into the application when there
// is one. Whether the program's own was found: under "C", or for a language
// it has no translation for, the texts stay English.
bool Load(const QLocale& locale = QLocale());

// Installs what Load() found into the application made since, where the
// widgets' own texts (a standard button's, say) look for it.
void Install();

// Back to the English texts.
void Unload();

// The language of the program's translation loaded ("de"), empty when none.
QString Language();

// Where tinquor_<language>.qm is looked for, first found first taken: the
// installed folder beside the program (<prefix>/share/tinquor/translations
// for <prefix>/bin/tinquor), then the build tree's.
QStringList Folders();

// `source` of `context` in the language loaded, else `source` itself; %n
// becomes `n` where n >= 0.
QString Tr(const char* context, const char* source, const char* disambiguation = nullptr, int n = -1);

// A message of the colour library in the language loaded, its values put in
// byte for byte (they may quote what the user typed).
std::string Said(const Message& message);

} // namespace translation
