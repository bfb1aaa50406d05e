// Copy To ClipBoard > Copy As, Custom Format... and Copy Each Pick.
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "app/Controls.h"
#include "app/CopyController.h"
#include "app/CustomFormatDialog.h"
#include "tests/app/AppFixture.h"
#include "tests/support/FakeDesktopPicker.h"

#include <map>
#include <utility>

namespace {

// The fixture builds on AppTest, whose Form() gives the main window and whose form_ is reset below
// to start it again. Its helpers read the Copy As submenu as a user would see it when opened.
class CopyAs : public AppTest {
protected:
    // The Copy As items as the opened menu shows them: the format and what
    // it would copy.
    std::vector<std::pair<QString, QString>> Items(TMainForm& f)
    {
        // Emitting aboutToShow makes the submenu build its items as opening it would. Both helpers
        // do this every time, which is how the checks see the items follow the editor's current
        // colour.
        emit f.CopyAsMenu->aboutToShow();
        std::vector<std::pair<QString, QString>> items;
        for (QAction* a : f.CopyAsMenu->actions())
            if (!a->isSeparator() && a != f.CustomFormatItem)
                items.emplace_back(a->text().section('\t', 0, 0), a->text().section('\t', 1));
        return items;
    }
    QAction* Item(TMainForm& f, const QString& format)
    {
        emit f.CopyAsMenu->aboutToShow();
        // Returns the first item whose part before the tab matches, a custom template included, or
        // nullptr when none does.
        for (QAction* a : f.CopyAsMenu->actions())
            if (a->text().section('\t', 0, 0) == format)
                return a;
        return nullptr;
    }
    void SetEditor(TMainForm& f, int r, int g, int b)
    {
        // The editor's colour is set through its three sliders, one per channel.
        f.TrackR->setValue(r);
        f.TrackG->setValue(g);
        f.TrackB->setValue(b);
    }
    QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(CopyAs, TheMenuKeepsItsThreeItemsAndAddsTheFormatsBelow)
{
    TMainForm& f = Form();
    // Texts are collected with "-" for separators, so the comparison fixes the three original
    // items, their order and where the new ones go.
    QStringList texts;
    for (QAction* a : f.CopyMenu->actions())
        texts << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(texts, (QStringList{"Copy HTML", "Delphi", "Red Green Blue", "-", "Copy As", "Copy Each Pick"}));
    EXPECT_TRUE(f.CopyEachPickItem->isCheckable());
    EXPECT_FALSE(f.CopyEachPickItem->isChecked()) << "off until chosen";
    EXPECT_EQ(f.CopyAsMenu->actions().back(), f.CustomFormatItem);
    EXPECT_EQ(f.CustomFormatItem->text(), "Custom Format...");
}

TEST_F(CopyAs, EachItemShowsTheEditorsColourAndCopiesWhatItShows)
{
    TMainForm& f = Form();
    SetEditor(f, 46, 139, 87);
    // The texts of the formats' own examples.
    const std::map<QString, QString> expected{
        {"html", "#2E8B57"},
        {"hex", "#2e8b57"},
        {"delphi", "$00578B2E"},
        {"decimal", "46, 139, 87"},
        {"rgb", "rgb(46, 139, 87)"},
        {"hsl", "hsl(146.5, 50.3%, 36.3%)"},
        {"hwb", "hwb(146.5 18% 45.5%)"},
        {"lab", "lab(51.49% -37.86 19.58)"},
        {"lch", "lch(51.49% 42.63 152.66)"},
        {"oklab", "oklab(56.85% -0.10755 0.05027)"},
        {"oklch", "oklch(56.85% 0.11871 154.95)"},
        {"p3", "color(display-p3 0.2898 0.5376 0.359)"},
        {"float", "0.18, 0.545, 0.341"},
        {"name", "seagreen"},
    };
    // The map holds the same texts that --formats writes for 46, 139, 87. The clipboard is reset
    // to "before" ahead of each trigger, so an item that copies nothing fails the check.
    const auto items = Items(f);
    ASSERT_EQ(items.size(), expected.size());
    for (const auto& [format, shown] : items) {
        ASSERT_TRUE(expected.count(format)) << format.toStdString();
        EXPECT_EQ(shown, expected.at(format)) << format.toStdString();
        QGuiApplication::clipboard()->setText("before");
        Item(f, format)->trigger();
        EXPECT_EQ(Clipboard(), shown) << format.toStdString();
        EXPECT_TRUE(Item(f, format)->isChecked()) << "the format last chosen is marked";
    }
    // The items follow the editor, also when its colour is not the sample's.
    SetEditor(f, 255, 0, 0);
    EXPECT_EQ(Item(f, "delphi")->text().section('\t', 1), "clRed");
    SetEditor(f, 255, 0, 1);
    EXPECT_EQ(Item(f, "name")->text().section('\t', 1), "~red");
}

TEST_F(CopyAs, ACustomTemplateShowsItsTextOrItsErrorAsItIsTypedAndBecomesAnItem)
{
    {
        TCustomFormatDialog d(RGBColor(46, 139, 87), QString());
        QPushButton* ok = d.Buttons->button(QDialogButtonBox::Ok);
        EXPECT_FALSE(ok->isEnabled()) << "nothing typed yet";
        // Each typed text must show its result or its error in ExampleLbl and enable OK only when
        // it reads. "{{{r}}}" gives a brace, 46 and a brace, that is "{46}", and a bare format
        // name is taken as that format. The last text is 32767 two-byte letters, 65534 bytes in
        // UTF-8.
        const struct {
            QString typed;
            const char* shown;
            bool accepted;
        } cases[] = {
            {"0x{RX}{GX}{BX}", "Copies: 0x2E8B57", true},
            {"Color({rf}f, {gf}f, {bf}f)", "Copies: Color(0.18f, 0.545f, 0.341f)", true},
            {"{r} {q}", "unknown placeholder {q}", false},
            {"{{{r}}}", "Copies: {46}", true},
            {"{r", "has no closing", false},
            {"oklch", "Copies: oklch(56.85% 0.11871 154.95)", true},
            // The longest a line edit takes, of letters that are two bytes
            // each in UTF-8: more than the settings store can keep.
            {QString(32767, QChar(0xE9)), "too long to be kept", false},
        };
        for (const auto& c : cases) {
            d.TemplateEdit->setText(c.typed);
            EXPECT_TRUE(d.ExampleLbl->text().contains(c.shown))
                << c.typed.left(40).toStdString() << ": " << d.ExampleLbl->text().toStdString();
            EXPECT_EQ(ok->isEnabled(), c.accepted) << c.typed.left(40).toStdString();
        }
    }

    TMainForm& f = Form();
    SetEditor(f, 46, 139, 87);
    // The dialog is modal, so triggering the item blocks in its event loop. The zero-time timer
    // runs inside that loop, types a template into the dialog's line edit and accepts it.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->findChild<QLineEdit*>()->setText("{r}/{g}/{b}");
        d->accept();
    });
    f.CustomFormatItem->trigger();
    // Accepting both chooses the template and copies it for the current colour.
    EXPECT_EQ(Clipboard(), "46/139/87") << "the template is chosen and copied";
    QAction* item = Item(f, "{r}/{g}/{b}");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text().section('\t', 1), "46/139/87");
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(f.Copying().format, "{r}/{g}/{b}");

    // Kept for the next start, beside the method.
    form_.reset();
    TMainForm& again = Form();
    ASSERT_TRUE(Item(again, "{r}/{g}/{b}"));
    EXPECT_TRUE(Item(again, "{r}/{g}/{b}")->isChecked());
    std::int32_t method = -1;
    EXPECT_TRUE(ReadStoredMethod(method));
}

TEST_F(CopyAs, CopyEachPickCopiesThePickedColourInTheFormatLastChosen)
{
    // A pick through the desktop's picker, which the test answers.
    auto picker = std::make_unique<testsupport::FakeDesktopPicker>();
    testsupport::FakeDesktopPicker* desktop = picker.get();
    // The platform layer takes ownership of the fake picker, while `desktop` keeps a plain pointer
    // to it so the test can answer picks.
    platform::SetDesktopPicker(std::move(picker));
    platform::SetScreen(platform::CreateNoScreenSource());

    // std::exchange takes the probe callback and leaves nullptr, so the probe is answered only the
    // first time in each window. After the click, Answer completes the pick with the given colour.
    auto pickThrough = [&](TMainForm& f, QRgb colour) {
        // The window asks whether the desktop has a picker once per start.
        if (auto probe = std::exchange(desktop->probe, nullptr))
            probe(true, QString());
        f.suiButton1->click();
        desktop->Answer(platform::PickOutcome::Kind::Picked, colour);
    };
    {
        TMainForm& f = Form();
        QGuiApplication::clipboard()->setText("before");
        pickThrough(f, qRgb(46, 139, 87));
        EXPECT_EQ(Clipboard(), "before") << "off by default";
        // hsl is chosen before Copy Each Pick is turned on, so the picked red is copied as hsl(0,
        // 100%, 50%).
        Item(f, "hsl")->trigger();
        f.CopyEachPickItem->trigger();
        ASSERT_TRUE(f.Copying().copyEachPick);
        QGuiApplication::clipboard()->setText("before");
        pickThrough(f, qRgb(255, 0, 0));
        EXPECT_EQ(Clipboard(), "hsl(0, 100%, 50%)");
    }
    // Kept for the next start.
    form_.reset();
    TMainForm& f = Form();
    // Both the mark and the format come back in the new window, so blue is copied as hsl(240,
    // 100%, 50%).
    EXPECT_TRUE(f.CopyEachPickItem->isChecked());
    QGuiApplication::clipboard()->setText("before");
    pickThrough(f, qRgb(0, 0, 255));
    EXPECT_EQ(Clipboard(), "hsl(240, 100%, 50%)");
}


// The copy controller on its own: what it keeps, what it tells, what its
// menus hold.
TEST_F(CopyAs, TheControllerKeepsTellsAndFillsMenus)
{
    {
        TCopyController copy;
        std::vector<bool> told;
        // Changed's argument follows the cases below. Choosing a format tells true and turning
        // Copy Each Pick on tells false. Keeping a template that does not read also tells true,
        // although the chosen format stays rgb.
        QObject::connect(&copy, &TCopyController::Changed, [&](bool formatChanged) { told.push_back(formatChanged); });
        copy.Choose("rgb");
        copy.SetCopyEachPick(true);
        copy.MakeCustom("{r}-{b"); // does not read: kept as the template, not chosen
        EXPECT_EQ(told, (std::vector<bool>{true, false, true}));
        EXPECT_EQ(copy.Choices().format, "rgb");

        QMenu menu;
        std::vector<std::string> clicked;
        // FillMenu gives one item per format in Choices().Formats() and marks only the chosen one.
        // It calls back only for an item that reads: clicking rgb records it, and clicking the
        // unreadable template records nothing.
        copy.FillMenu(&menu, RGBColor(46, 139, 87),
                      [&](const std::string& format, const ColorWriter&) { clicked.push_back(format); });
        const QList<QAction*> items = menu.actions();
        ASSERT_EQ(std::size_t(items.size()), copy.Choices().Formats().size());
        int checked = 0;
        for (QAction* a : items)
            checked += a->isChecked();
        EXPECT_EQ(checked, 1);
        QAction* rgb = nullptr;
        for (QAction* a : items)
            if (a->isChecked())
                rgb = a;
        ASSERT_TRUE(rgb);
        EXPECT_EQ(rgb->text().section('\t', 1), "rgb(46, 139, 87)");
        rgb->trigger();
        items.back()->trigger(); // the template that does not read: shows why, does nothing
        EXPECT_NE(items.back()->text().section('\t', 1), "") << "says why it does not read";
        EXPECT_EQ(clicked, (std::vector<std::string>{"rgb"}));

        QGuiApplication::clipboard()->setText("before");
        // With Copy Each Pick on, PickTaken copies at once in the chosen format, so 1, 2, 3
        // becomes rgb(1, 2, 3).
        copy.PickTaken(RGBColor(1, 2, 3));
        EXPECT_EQ(Clipboard(), "rgb(1, 2, 3)") << "each pick copied in the chosen format";

        copy.MakeCustom("{r}/{g}/{b}"); // reads: kept and chosen
        EXPECT_EQ(copy.Choices().format, "{r}/{g}/{b}");
    }
    // Kept for the next start.
    TCopyController next;
    // A new controller reads back what the first one stored: the template, that it is chosen, and
    // Copy Each Pick.
    EXPECT_EQ(next.Choices().format, "{r}/{g}/{b}");
    EXPECT_EQ(next.Choices().custom, "{r}/{g}/{b}");
    EXPECT_TRUE(next.Choices().copyEachPick);

    // A store that cannot be written: the choice is used, and that it is not
    // kept is told once.
    QTemporaryDir dir;
    QFile blocker(dir.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // XDG_CONFIG_HOME is pointed below a regular file, so no folder can be made there and nothing
    // can be stored. Both choices then fail to be kept, yet NotKept is raised only once and the
    // last choice is still used.
    qputenv("XDG_CONFIG_HOME", blocker.fileName().toLocal8Bit() + "/config");
    TCopyController unkept;
    int notKept = 0;
    QObject::connect(&unkept, &TCopyController::NotKept, [&] { ++notKept; });
    unkept.Choose("hsl");
    unkept.Choose("hex");
    EXPECT_EQ(unkept.Choices().format, "hex");
    EXPECT_EQ(notKept, 1);
}

} // namespace
