#pragma once
// Eingabe: the input dialog form TEingabeDialog, one modal window with a prompt, an edit field, an OK
// button and a cancel button that ends the whole program. GraphKernel::InputString lays it out and
// shows it; the program creates it once, after the main window, and it lives until the program ends.

#include <QDialog>
#include <QPixmap>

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

    // The outer size the layout computes with: the client area plus whatever frame the window system
    // puts around it (none without a window manager). The height never changes.
    int OuterWidth() const;
    int OuterHeight() const;
    void SetOuterWidth(int width);

    // Escape and a close request from the window system end the program like the Abbruch button.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    // Every showing puts the dialog on top of the main window, with or without a window manager.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize FrameExtra() const;
};

inline TEingabeDialog* EingabeDialog = nullptr;

// The button pictures, drawn here on a transparent background: the normal image and the disabled one.
QPixmap TickPicture(bool enabled);  // 18 x 18, a green tick
QPixmap StopPicture(bool enabled);  // 16 x 16, a red prohibition sign over a black exclamation mark

}  // namespace Eingabe
