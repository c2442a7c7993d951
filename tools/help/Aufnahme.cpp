// Offscreen pictures of the windows for the guide. Windows are rendered at
// twice their size so that the printed pictures stay sharp.
#include "tools/help/Aufnahme.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

namespace {

// Renders live widgets into framed images and answers the dialogs that would otherwise wait for a
// user. Fenster and Teil hand their widget straight to Bild. Modal and Meldung run the caller's
// function and take the picture while its dialog is still open, from a hook or a timer. Hook and
// message box responder are shared state, so both functions set them again once the caller's
// function returns.
constexpr qreal Schaerfe = 2;  // device pixels per screen pixel
constexpr int TitelHoehe = 24;

void Ereignisse()
{
    // Handling one event can post others, hence several rounds. Deferred deletions are sent
    // explicitly because processEvents alone does not deliver them.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The client area as a picture, and a frame with a title bar around it (none
// for a window without title bar).
QImage Bild(QWidget& w, const QString& titel, bool titelleiste, QRect bereich = QRect())
{
    Ereignisse();
    if (bereich.isNull())
        bereich = w.rect();
    QImage inhalt(bereich.size() * Schaerfe, QImage::Format_ARGB32);
    inhalt.setDevicePixelRatio(Schaerfe);
    inhalt.fill(w.palette().color(QPalette::Window));
    w.render(&inhalt, QPoint(), QRegion(bereich));

    const int rand = 1;
    // With a title bar an area of 300 by 200 becomes 302 by 225 (24 above, 1 below), without one
    // 302 by 202; the image holds twice that in device pixels.
    const int oben = titelleiste ? TitelHoehe : rand;
    const QSize aussen(bereich.width() + 2 * rand, bereich.height() + oben + rand);
    QImage bild(aussen * Schaerfe, QImage::Format_ARGB32);
    bild.setDevicePixelRatio(Schaerfe);
    bild.fill(QColor(0x6b, 0x7b, 0x8c));
    QPainter p(&bild);
    if (titelleiste) {
        QLinearGradient verlauf(0, 0, 0, TitelHoehe);
        verlauf.setColorAt(0, QColor(0xe4, 0xea, 0xf0));
        verlauf.setColorAt(1, QColor(0xc8, 0xd3, 0xde));
        p.fillRect(QRect(rand, rand, bereich.width(), TitelHoehe - rand), verlauf);
        QFont f = Form::fontOrFallback("Liberation Sans", 9, true);
        p.setFont(f);
        p.setPen(QColor(0x1d, 0x29, 0x36));
        p.drawText(QRect(rand + 8, rand, bereich.width() - 16, TitelHoehe - rand), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(titel, Qt::ElideRight, bereich.width() - 16));
    }
    p.drawImage(QPoint(rand, oben), inhalt);
    p.end();
    // Printed at the screen's size: 96 screen pixels an inch.
    const int proMeter = qRound(96 * Schaerfe / 0.0254);
    bild.setDotsPerMeterX(proMeter);
    bild.setDotsPerMeterY(proMeter);
    return bild;
}

void Unerwartet()
{
    setMsgBoxResponder([](const MsgBoxCall& c) {
        std::fprintf(stderr, "orvela-guide: message box: %s\n", qPrintable(c.text));
        return c.yesNo() ? int(vbNo) : int(vbOK);
    });
}

} // namespace

void AufnahmenVorbereiten()
{
    Unerwartet();
    setShellRecorder([](const ShellCall&) { return 42; });
}

QImage Fenster(Form& fenster)
{
    if (!fenster.Visible())
        fenster.Show();
    return Bild(fenster, fenster.Caption(), fenster.HasSystemMenu());
}

QImage Teil(QWidget& steuerelement, bool zuschneiden)
{
    // Hidden children do not count. The margin of 4 and 2 pixels is cut off at the control's own
    // edge.
    const QRect bereich =
        zuschneiden ? steuerelement.childrenRect().adjusted(-4, -2, 4, 2) & steuerelement.rect() : QRect();
    return Bild(steuerelement, QString(), false, bereich);
}

QImage Modal(const std::function<void()>& oeffnen, std::vector<std::function<void(Form&)>> schritte)
{
    QImage bild;
    size_t ebene = 0;
    const ModalHook vorher = modalHook();
    // A step that opens another modal window re-enters this hook one level deeper before its own
    // picture is due. The innermost window is therefore pictured first, and the outer ones find
    // bild filled and only unload.
    setModalHook([&](Form& f) {
        const size_t meine = ebene++;
        if (meine < schritte.size() && schritte[meine])
            schritte[meine](f);
        if (bild.isNull() && !f.IsUnloading())
            bild = Bild(f, f.Caption(), f.HasSystemMenu());
        // A step may already have closed its window, for example by clicking its Ok.
        if (!f.IsUnloading())
            f.Unload();
        --ebene;
    });
    runHandler(oeffnen);
    setModalHook(vorher);
    Ereignisse();
    if (bild.isNull())
        throw std::runtime_error("no modal window was shown");
    return bild;
}

QImage Meldung(const std::function<void()>& ausloesen)
{
    // The real box of the toolkit: no responder while it is shown.
    QImage bild;
    QTimer warten;
    warten.setInterval(10);
    QObject::connect(&warten, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before Bild, which processes events and could otherwise let the next tick enter
        // this handler again.
        warten.stop();
        bild = Bild(*box, box->windowTitle(), true);
        box->reject();  // No, or OK for a box without choice
    });
    warten.start();
    setMsgBoxResponder(nullptr);
    runHandler(ausloesen);
    Unerwartet();
    // Still running if no box appeared.
    warten.stop();
    if (bild.isNull())
        throw std::runtime_error("no message box was shown");
    return bild;
}
