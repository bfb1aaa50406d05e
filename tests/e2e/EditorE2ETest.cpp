// The RGB editor as a user works it: real keys in the channel edits and the
// real pointer held on an up-down arrow.
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Controls.h"
#include "app/HuelarkMain.h"
#include "platform/ScreenSource.h"
#include "tests/e2e/E2ESupport.h"

namespace {

class EditorE2E : public e2e::WindowTest {
protected:
    // The base SetUp runs first so the temporary folders exist before the form is built. The form
    // must also be active, because xdotool keys go to the focused window.
    void SetUp() override
    {
        WindowTest::SetUp();
        form_ = ShowMainWindow(0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }
    void TearDown() override
    {
        // Releasing button 1 here covers a test that failed between mousedown and mouseup, so a
        // held button cannot carry over into the next test.
        e2e::Run("xdotool", {"mouseup", "1"});
        form_.reset();
        e2e::Wait(50);
    }

    // Physical screen point of a widget's local point.
    static QPoint Physical(QWidget* w, QPoint local) { return platform::ToPhysical(w->mapToGlobal(local)); }

    std::unique_ptr<TMainForm> form_;
};

// Home puts the caret before the "5", so typing "1" and "0" gives "105" rather than "510". The
// track follows the text, and a single undo brings back both the old text and the old value.
TEST_F(EditorE2E, TypingInsideAChannelEditKeepsTheCaretWhereItIs)
{
    form_->TrackR->setValue(5);
    form_->EditR->setFocus();
    ASSERT_EQ(form_->EditR->text(), "5");
    for (const char* key : {"Home", "1", "0"})
        e2e::Key(key);
    EXPECT_EQ(form_->EditR->text(), "105");
    EXPECT_EQ(form_->TrackR->value(), 105);
    // The edit keeps its undo history: an undo takes back what was typed.
    e2e::Key("ctrl+z");
    EXPECT_EQ(form_->EditR->text(), "5");
    EXPECT_EQ(form_->TrackR->value(), 5);
}

TEST_F(EditorE2E, AnUpDownArrowHeldDownRepeats)
{
    form_->TrackR->setValue(101);
    // A point 3 pixels below the top falls on the upper, increasing arrow.
    const QPoint up = Physical(form_->UpDownR, QPoint(form_->UpDownR->width() / 2, 3));
    e2e::MovePointer(up.x(), up.y());
    e2e::Run("xdotool", {"mousedown", "1"});
    // The 1.5 s hold must add at least three steps to 101: one for the press and at least two
    // repeats, so the value reaches 104 or more.
    e2e::Wait(1500);
    e2e::Run("xdotool", {"mouseup", "1"});
    const int held = form_->TrackR->value();
    EXPECT_GE(held, 104) << "one step for the press, then repeats while held";
    e2e::Wait(300);
    EXPECT_EQ(form_->TrackR->value(), held) << "released, it stops";
    EXPECT_EQ(form_->EditR->text(), QString::number(held));
}

TEST_F(EditorE2E, UpAndDownInAChannelEditStepByOneWithinRange)
{
    struct Case {
        int start;
        const char* key;
        int expected;
    } const cases[] = {{100, "Up", 101}, {100, "Down", 99}, {255, "Up", 255}, {0, "Down", 0}};
    form_->EditG->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.start));
        form_->TrackG->setValue(c.start);
        e2e::Key(c.key);
        EXPECT_EQ(form_->TrackG->value(), c.expected);
        EXPECT_EQ(form_->EditG->text(), QString::number(c.expected));
    }
}

} // namespace
