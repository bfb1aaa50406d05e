/*
 * A dialog for typing a copy template, showing as it is typed the text the template would give for
 * the example colour, or why it cannot be used. Every edit runs TemplateChanged(), which parses
 * the text, asks the settings store whether it can be kept, and sets the example line and the OK
 * button from the result. After exec() the caller reads the typed text back through Template().
 */
#include "app/CustomFormatDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "colour/ColorTemplate.h"
#include "platform/Translation.h"

using translation::Tr;

TCustomFormatDialog::TCustomFormatDialog(TColor example, const QString& text, QWidget* parent)
    : QDialog(parent), example_(example)
{
    setWindowTitle(Tr("CustomFormat", "Custom Format"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(Tr("CustomFormat", "&Template, with placeholders such as {r} {g} {b}, {RX}{GX}{BX}, {rf} or {hsl.h}:"), this);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    TemplateEdit = new QLineEdit(text, this);
    TemplateEdit->setMinimumWidth(320);
    prompt->setBuddy(TemplateEdit);
    layout->addWidget(TemplateEdit);
    ExampleLbl = new QLabel(this);
    ExampleLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text, so a template's characters are shown as typed and never taken as rich text.
    ExampleLbl->setTextFormat(Qt::PlainText);
    layout->addWidget(ExampleLbl);
    auto* help = new QLabel(QString::fromStdString(TemplatePlaceholderHelp(20, translation::Said)).trimmed(), this);
    help->setTextFormat(Qt::PlainText);
    QFont fixed = help->font();
    // The style hint lets Qt fall back to a fixed-pitch font where no family named "monospace" is
    // found.
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFamily(QStringLiteral("monospace"));
    help->setFont(fixed);
    layout->addWidget(help);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(TemplateEdit, &QLineEdit::textChanged, this, [this] { TemplateChanged(); });
    // Run once at construction so the example line and OK match the starting text before any edit;
    // otherwise a starting template that does not read could be accepted.
    TemplateChanged();
}

QString TCustomFormatDialog::Template() const { return TemplateEdit->text(); }

void TCustomFormatDialog::TemplateChanged()
{
    const std::string text = TemplateEdit->text().toStdString();
    const auto writer = ColorWriter::Parse(text);
    const bool keepable = settings::KeepsFormat(text);
    // OK needs all three. The messages are checked in this order: a template too long to keep says
    // so even if it also fails to parse, and empty text asks for a template rather than showing
    // the parser's message.
    const bool ok = writer && !text.empty() && keepable;
    if (ok)
        ExampleLbl->setText(Tr("CustomFormat", "Copies: %1").arg(QString::fromStdString(writer.value().Write(example_))));
    else if (!keepable)
        ExampleLbl->setText(Tr("CustomFormat", "The template is too long to be kept for the next start"));
    else
        ExampleLbl->setText(text.empty() ? Tr("CustomFormat", "Type a template or a format's name")
                                         : QString::fromStdString(translation::Said(writer.message())));
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(ok);
}
