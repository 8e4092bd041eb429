#pragma once
// Eingabe: the input dialog form TEingabeDialog, one modal window with a prompt, an edit field, an OK
// button and a cancel button that ends the whole program. GraphKernel::InputString lays it out and
// shows it; the program creates it once, after the main window, and it lives until the program ends.

#include <QDialog>
#include <QMargins>
#include <QPixmap>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Eingabe {

class TEingabeDialog : public QDialog {
public:
    // The design state: client area 336 x 167, white, captioned "Eingabe", controls at their design
    // places, the edit field 121 wide holding "Eingabestring", OKBtn the active control.
    // Sets EingabeDialog to this dialog.
    TEingabeDialog();
    ~TEingabeDialog() override;

    QPushButton* OKBtn = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit = nullptr;
    QPushButton* EscBtn = nullptr;

    // On activation: the edit field gets the focus with its whole text selected, so typing replaces it.
    void Naechster();
    // Ends the program at once through the normal shut-down; never returns.
    [[noreturn]] void EscBtnClick();

    // Each showing of the dialog is a new native window (a modal showing takes its window away when it
    // ends). This makes the window, if the last showing took it away, asks the window manager for the
    // frame without buttons, and learns the frame it will draw, before the window is mapped. Every
    // showing comes through here; the layout asks first, so that it knows the frame.
    void PrepareNativeWindow();

    // The outer size the layout computes with: the client area plus whatever frame the window system
    // puts around it (none without a window manager). The height never changes.
    int OuterWidth() const;
    int OuterHeight() const;
    void SetOuterWidth(int width);
    // Widens the client area where the frame left less room than the controls take, so that none is cut.
    void KeepControlsInside();
    // Puts the outer frame's top left corner there: where the frame is known, by placing the client area
    // inside it; otherwise as the window system counts a window's position.
    void PlaceFrameAt(QPoint topLeft);
    // Brings the dialog back in front, active, where a window manager let it be minimised or hidden.
    void BringBack();

    // Escape and a close request from the window system end the program like the Abbruch button.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    // Every showing puts the dialog on top of the main window, with or without a window manager.
    void showEvent(QShowEvent* event) override;
    // Ctrl+C ends the program here as in the main window.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize FrameExtra() const;
    // The frame the window manager said it draws around the present native window; unknown (nothing)
    // where it did not say.
    std::optional<QMargins> frame_;
    bool prepared_ = false;
};

inline TEingabeDialog* EingabeDialog = nullptr;

// The button pictures, drawn here on a transparent background: the normal image and the disabled one.
QPixmap TickPicture(bool enabled);  // 18 x 18, a green tick
QPixmap StopPicture(bool enabled);  // 16 x 16, a red prohibition sign over a black exclamation mark

}  // namespace Eingabe
