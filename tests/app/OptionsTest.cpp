// The options dialog and the write of the stored method.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "app/HuelarkOpt.h"
#include "sampling/ScreenWin.h"
#include "sampling/qvDeskPickerButton.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TestSupport.h"

namespace {

class Options : public AppTest {
protected:
    // Runs the options command; while the dialog is open, picks item and
    // presses OK or Cancel. Returns the text of an error box, if one came.
    QString RunOptions(int item, bool accept)
    {
        // Keeps one dialog for the whole test and hands it to the form through SetDialogs, so a
        // second RunOptions call shows the same dialog and can see where it starts after an
        // earlier accept.
        TMainForm& f = Form();
        if (!dialog_) {
            dialog_ = std::make_unique<TOptForm>();
            f.SetDialogs(dialog_.get(), nullptr);
        }
        // Cleared on every call so that an error box from an earlier run is not reported again.
        error_.clear();
        // Both timers are queued before OptBtnClick, so they fire inside whatever event loop the
        // command runs. Their by-reference captures of item and accept stay valid because the
        // function waits past the later timer before it returns.
        QTimer::singleShot(0, [&] {
            // Read before the item below is checked, so it records the selection and position the
            // dialog opened with.
            shownSelection_ = dialog_->SelectedMethod();
            shownCentre_ = dialog_->frameGeometry().center();
            // The item must be an index into MethodItems; the tests use 0 to 2.
            dialog_->MethodItems[item]->setChecked(true);
            (accept ? dialog_->OKBtn : dialog_->Button1)->click();
        });
        // If the accept raises a message box, this timer takes its text and accepts it so the
        // command can finish. If no modal box is up after 50 ms, error_ stays empty.
        QTimer::singleShot(50, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                error_ = box->text();
                box->accept();
            }
        });
        f.OptBtnClick();
        // 80 ms is longer than the 50 ms timer, so both lambdas have run before error_ is read.
        QTest::qWait(80);
        return error_;
    }

    std::unique_ptr<TOptForm> dialog_;
    // -1 until a dialog has been shown by RunOptions.
    int shownSelection_ = -1;
    QPoint shownCentre_;
    QString error_;
};

// With a fresh store the dialog opens on item 0. Accepting item 2 changes the sampling method and
// stores 2.
TEST_F(Options, AcceptWritesTheStoreAndResizesTheBlock)
{
    EXPECT_EQ(RunOptions(2, true), "");
    EXPECT_EQ(shownSelection_, 0);
    TMainForm& f = Form();
    EXPECT_EQ(f.SampleMethod(), 2);
    // The block side follows the method: 0 gives 1 x 1, 1 gives 3 x 3 and 2 gives 5 x 5 across
    // these tests.
    EXPECT_EQ(f.SampleBitmap().size(), QSize(5, 5));
    std::int32_t v = -1;
    ASSERT_TRUE(ReadStoredMethod(v));
    EXPECT_EQ(v, 2);
    // The next showing starts from the method in use.
    RunOptions(0, false);
    EXPECT_EQ(shownSelection_, 2);
}

// The main window is moved to the corner first, so a dialog centred on its parent would fail the
// check.
TEST_F(Options, OpensInTheMiddleOfTheScreenWhereverTheWindowIs)
{
    Form().move(0, 0);
    RunOptions(0, false);
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // A Manhattan distance of up to 2 pixels allows for rounding when a centre is taken from a
    // geometry.
    EXPECT_LE((shownCentre_ - centre).manhattanLength(), 2);
}

// The form is created inside RunOptions, after 257 is stored. With that value it samples with
// method 1 and a 3 x 3 block, and Cancel must leave the raw 257 in the store.
TEST_F(Options, CancelChangesNothing)
{
    StoreMethod(257);
    RunOptions(2, false);
    TMainForm& f = Form();
    EXPECT_EQ(f.SampleMethod(), 1);
    EXPECT_EQ(f.SampleBitmap().size(), QSize(3, 3));
    std::int32_t v = -1;
    ASSERT_TRUE(ReadStoredMethod(v));
    EXPECT_EQ(v, 257);
}

// The key is deleted after the form has been created. Accepting item 1 then reports the failed
// write, while sampling stays at method 0 with a 1 x 1 block.
TEST_F(Options, VanishedKeyReportsAndKeepsSampling)
{
    TMainForm& f = Form();
    ASSERT_TRUE(platform::SettingsKey::DeleteKey(kSettingsKey));
    EXPECT_EQ(RunOptions(1, true), "Failed to set data for 'Method'");
    EXPECT_EQ(f.SampleMethod(), 0);
    EXPECT_EQ(f.SampleBitmap().size(), QSize(1, 1));
    // StoredMethod follows the choice even though the write failed and sampling did not change.
    EXPECT_EQ(f.StoredMethod(), 1);
    platform::SettingsKey key;
    EXPECT_FALSE(key.Open(kSettingsKey, false)) << "the write must not bring the key back";
}

// The dialog shows 0 here, but SetItemIndex(7) on a bare dialog clamps to 2 (see the test below).
// So the 0 comes from how the form treats the stored 7, not from the dialog's clamp.
TEST_F(Options, StoredSevenWasMendedSoTheDialogShowsSinglePixel)
{
    StoreMethod(7);
    RunOptions(0, false);
    EXPECT_EQ(shownSelection_, 0);
}

TEST(OptFormAlone, LayoutAndClampedIndex)
{
    TOptForm d;
    EXPECT_EQ(d.windowTitle(), "Options");
    // The dialog has a fixed size of 169 x 141.
    EXPECT_EQ(d.size(), QSize(169, 141));
    EXPECT_EQ(d.MethodItems[1]->text(), "&3 x 3 Average");
    EXPECT_EQ(d.SelectedMethod(), 0);
    // An index past the last item is clamped to the last one, 2.
    d.SetItemIndex(7);
    EXPECT_EQ(d.SelectedMethod(), 2);
}

TEST_F(Options, AFullDiskLosesNothingAtStartOrOnAccept)
{
    // If the small filesystem cannot be mounted, the test is skipped rather than failed.
    testsupport::SmallTmpfs fs(64);
    if (!fs.Mounted())
        GTEST_SKIP() << "no full disk to write to: " << fs.Why().toStdString();
    // This must be set before Form() is first called below, because the form reads the store when
    // it is made.
    qputenv("XDG_CONFIG_HOME", fs.Path().toUtf8());
    const QString file = fs.Path() + "/tinquor/Software/RGB Colour Picker.reg";
    const QByteArray store = "\"Comment\"=\"kept by hand\"\r\n";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(store);
    }
    // Returns a marker rather than an empty array, so a missing file is not confused with an
    // emptied one.
    auto storeNow = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    };
    // Filled after the store is written, so the file exists with its hand-kept line but nothing
    // more can be written.
    fs.Fill();

    // Start-up cannot write the default: it still starts, with method 0.
    TMainForm& f = Form();
    EXPECT_EQ(f.StoredMethod(), 0);
    EXPECT_EQ(f.SampleMethod(), 0);
    // Byte for byte the same: the failed start-up write did not truncate or replace the file.
    EXPECT_EQ(storeNow(), store);

    // Accepting reports the failure and keeps sampling as it was.
    EXPECT_EQ(RunOptions(2, true), "Failed to set data for 'Method'");
    // As with the deleted key, StoredMethod takes the chosen 2 while sampling stays at 0.
    EXPECT_EQ(f.StoredMethod(), 2);
    EXPECT_EQ(f.SampleMethod(), 0);
    EXPECT_EQ(f.SampleBitmap().size(), QSize(1, 1));
    EXPECT_EQ(storeNow(), store);
}

TEST_F(Options, AReadOnlyStoreIsLeftAsItIsAtStartAndOnAccept)
{
    const QString file = config_.path() + "/tinquor/Software/RGB Colour Picker.reg";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    const QByteArray stores[] = {
        "\"Method\"=dword:00000007\n",  // a method this program does not know
        "; no method yet\r\n",
    };
    // Two stores are tried: one holding an unknown method, and one with no method line at all.
    for (const QByteArray& store : stores) {
        SCOPED_TRACE(store.constData());
        // The previous case left the file read-only, so it is removed before being written again.
        QFile::remove(file);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(store);
        }
        // Read permission only, so any write to the file itself fails.
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        auto storeNow = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
        };

        // Start-up falls back to method 0 and writes nothing.
        TMainForm& f = Form();
        EXPECT_EQ(f.StoredMethod(), 0);
        EXPECT_EQ(f.SampleMethod(), 0);
        EXPECT_EQ(storeNow().toStdString(), store.toStdString());

        // Accepting says the write failed and keeps sampling as it was.
        EXPECT_EQ(RunOptions(2, true), "Failed to set data for 'Method'");
        EXPECT_EQ(f.SampleMethod(), 0);
        EXPECT_EQ(f.SampleBitmap().size(), QSize(1, 1));
        EXPECT_EQ(storeNow().toStdString(), store.toStdString());
        // Hidden entries are listed too, so a temporary or backup file left beside the store would
        // make this fail.
        EXPECT_EQ(QDir(QFileInfo(file).absolutePath())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                      .join(", ")
                      .toStdString(),
                  "RGB Colour Picker.reg");
        // Both are reset so the next case builds a new form that reads the store again. dialog_
        // goes as well, because it was handed to the old form.
        form_.reset();
        dialog_.reset();
    }
}

TEST_F(Options, AStoreSavedWithAByteOrderMarkStartsWithItsMethod)
{
    const QString file = config_.path() + "/tinquor/Software/RGB Colour Picker.reg";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    // The stored line is preceded by a UTF-8 byte order mark.
    const QByteArray store = "\xEF\xBB\xBF\"Method\"=dword:00000001\n";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(store);
    }
    TMainForm& f = Form();
    EXPECT_EQ(f.StoredMethod(), 1);
    EXPECT_EQ(f.SampleMethod(), 1);
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    // Reading the store at start-up left the file exactly as it was, mark included.
    EXPECT_EQ(read.readAll().toStdString(), store.toStdString());
}

TEST_F(Options, NoConfigurationFolderStartsWithMethodZeroAndWritesNothing)
{
    const QByteArray home = qgetenv("HOME");
    // With neither variable set, there is no configuration folder to read or write.
    qunsetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    TMainForm& f = Form();
    EXPECT_EQ(f.StoredMethod(), 0);
    EXPECT_EQ(f.SampleMethod(), 0);
    EXPECT_EQ(RunOptions(1, true), "Failed to set data for 'Method'");
    EXPECT_EQ(f.SampleMethod(), 0);
    // HOME is put back before checking that the fixture's configuration folder is still empty.
    qputenv("HOME", home);
    EXPECT_TRUE(QDir(config_.path()).isEmpty());
}

// A pick made from the keyboard has no mouse-up, so pick mode (the hidden
// button disabled) lasts; the next pick's caption still names the method
// chosen since.
TEST_F(Options, PickCaptionFollowsAMethodChosenWhilePickModeLasts)
{
    // Enters pick mode through the pick button, then ends any mouse grab the form holds; the title
    // shows the pick started with the single-pixel method.
    TMainForm& f = Form();
    f.PFSBtnClick();
    f.releaseMouse();
    ASSERT_EQ(f.windowTitle(), "Picking Single Pixel...");
    ASSERT_EQ(RunOptions(1, true), "");
    // Every 20 ms, once the overlay exists, sends it Escape. Because the timer starts before
    // suiButton1Click, it can close the overlay that this click opens.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (TScreenForm* overlay = f.qvDeskPickerButton1->ScreenForm()) {
            int key = Qt::Key_Escape;
            overlay->FormKeyDown(key, Qt::NoModifier);
        }
    });
    closer.start(20);
    f.suiButton1Click();
    closer.stop();
    // The caption names method 1, chosen in the dialog while pick mode lasted, not the
    // single-pixel method the mode began with.
    EXPECT_EQ(f.windowTitle(), "Picking 3x3 Average...");
    f.releaseMouse();
}

} // namespace
