/*
 * Builds a fixed-size, frameless About dialog whose whole surface is one TAboutFrame child. That
 * frame paints the title strip, the close box and the border, and it moves the dialog when the
 * strip is dragged. The dialog places the icon, the name with its version, the notice, the link
 * and OK on the frame at fixed pixel positions. OK accepts the dialog and the close box rejects
 * it. TURLLabel paints its address itself and opens it only for a click released inside the label.
 */
#include "app/About.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

#include "app/AppIcon.h"
#include "app/Controls.h"
#include "platform/Translation.h"

using translation::Tr;

namespace {

// The box draws its own frame: a title strip reading "About" with a close
// button, a one-pixel grey border and a light grey body.
class TAboutFrame : public QWidget {
public:
    // dialog_ is the window that the strip moves and the close box rejects; the frame is its Qt
    // child, so it is deleted with it.
    explicit TAboutFrame(QDialog* dialog) : QWidget(dialog), dialog_(dialog) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The body is filled first, then the title strip is drawn over it, and the border comes
        // last so nothing covers the one-pixel edge.
        p.fillRect(rect(), QColor(231, 231, 231));
        const QRect title = TitleStrip();
        QLinearGradient g(title.topLeft(), title.bottomLeft());
        g.setColorAt(0, QColor(96, 120, 168));
        g.setColorAt(1, QColor(54, 76, 126));
        p.fillRect(title, g);
        QFont f("Tahoma");
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(title.adjusted(8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, Tr("About", "About"));
        const QRect close = CloseBox();
        p.setPen(QPen(Qt::white, 1.5));
        // Antialiasing is on only for the two diagonals of the cross; it is switched off again so
        // the border rectangle stays on whole pixels.
        p.setRenderHint(QPainter::Antialiasing);
        p.drawLine(close.topLeft() + QPoint(4, 4), close.bottomRight() - QPoint(4, 4));
        p.drawLine(close.topRight() + QPoint(-4, 4), close.bottomLeft() + QPoint(4, -4));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(127, 127, 127));
        // The rectangle is shrunk by one so the one-pixel pen's right and bottom lines fall on the
        // widget's last column and row.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // The title strip moves the box, as a title bar would. On X11 the box
    // follows the pointer itself (the window manager's move, asked for
    // through Qt there, starts from the wrong point); on Wayland, where a
    // client cannot place its windows, the compositor moves it.
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint at = e->position().toPoint();
        // A press on the close box starts no drag, so releasing it there can still close the box.
        if (e->button() != Qt::LeftButton || !TitleStrip().contains(at) || CloseBox().contains(at))
            return;
        QWindow* window = dialog_->windowHandle();
        // If the compositor's move cannot start, the press falls through to the frame's own drag
        // below.
        if (QGuiApplication::platformName() == QLatin1String("wayland") && window && window->startSystemMove())
            return;
        dragging_ = true;
        // The pointer's offset from the dialog's corner is kept so the grabbed point stays under
        // the pointer: dialog at (100, 100), press at (150, 110) gives (50, 10), and a move to
        // (200, 130) puts the dialog at (150, 120).
        grabOffset_ = e->globalPosition().toPoint() - dialog_->pos();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (dragging_ && (e->buttons() & Qt::LeftButton))
            dialog_->move(e->globalPosition().toPoint() - grabOffset_);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // The flag is cleared before the test, so a drag that ends over the close box moves the
        // box without closing it.
        const bool dragged = dragging_;
        dragging_ = false;
        if (!dragged && CloseBox().contains(e->position().toPoint()))
            dialog_->reject();
    }

private:
    // The strip lies inside the one-pixel border and is 22 pixels high; the close box sits in it,
    // 16 pixels square, 4 from the top and 6 from the right edge.
    QRect TitleStrip() const { return QRect(1, 1, width() - 2, 22); }
    QRect CloseBox() const { return QRect(width() - 22, 4, 16, 16); }
    QDialog* dialog_;
    bool dragging_ = false;
    QPoint grabOffset_;
};

} // namespace

TURLLabel::TURLLabel(const QString& url, QWidget* parent) : QWidget(parent), url_(url)
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(url);
    QFont f("Arial");
    f.setPixelSize(11);
    f.setUnderline(true);
    setFont(f);
}

void TURLLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::blue);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, url_);
}

void TURLLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // Only a release still inside the label opens the address, so pressing and dragging off it
    // cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        QDesktopServices::openUrl(QUrl(url_));
}

void TAboutBox::showEvent(QShowEvent* e)
{
    // The box is centred before the base class shows it, so it appears already in place.
    CentreOnScreen(this);
    QDialog::showEvent(e);
}

QString TAboutBox::NoticeText() { return Tr("About", "A screen colour picker, built with Qt 6."); }

const char* TAboutBox::Address() { return "https://www.qt.io/"; }

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Tr("About", "About"));
    // With no system frame, the TAboutFrame below supplies the title, the close box and the
    // border.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(404, 204);
    setMinimumSize(130, 50);
    QFont f = QApplication::font();
    f.setPixelSize(11);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    suiForm1 = new TAboutFrame(this);
    suiForm1->setGeometry(0, 0, 404, 204);

    Image1 = new QLabel(suiForm1);
    Image1->setGeometry(8, 36, 41, 41);
    Image1->setPixmap(AppIcon().pixmap(32, 32));
    Image1->setAlignment(Qt::AlignCenter);

    // The version is joined into the literal at compile time from the TINQUOR_VERSION macro.
    Label1 = new QLabel(QStringLiteral("Tinquor " TINQUOR_VERSION), suiForm1);
    Label1->setGeometry(88, 44, 176, 29);
    QFont big = font();
    big.setPixelSize(24);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setStyleSheet("color: rgb(128, 0, 0); background: transparent;");

    // The body is a fixed light grey whatever the desktop's colours, so its
    // text is fixed too: black, as a dark palette would make it light.
    Label2 = new QLabel(NoticeText(), suiForm1);
    Label2->setGeometry(48, 96, 312, 13);
    Label2->setStyleSheet("color: black; background: transparent;");

    URLLabelHan1 = new TURLLabel(Address(), suiForm1);
    URLLabelHan1->setGeometry(136, 136, 121, 14);

    OKButton = new QPushButton(Tr("About", "OK"), suiForm1);
    OKButton->setGeometry(168, 168, 65, 23);
    OKButton->setDefault(true);
    // OK accepts while the close box rejects, so a caller of exec() can tell the two apart.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
