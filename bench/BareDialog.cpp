// The yardstick for start-up: a bare Qt program that shows a modal dialog like the program's first
// question (a prompt, an edit field and two buttons, titled "Eingabe") and nothing else.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Eingabe"));
    dialog.setFixedSize(344, 167);
    auto* prompt = new QLabel(QStringLiteral("Ratio of the star's radii rS1/rS2"), &dialog);
    prompt->setGeometry(35, 24, 274, 18);
    auto* edit = new QLineEdit(QStringLiteral("0.5"), &dialog);
    edit->setGeometry(97, 65, 150, 21);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(58, 108, 81, 29);
    auto* cancel = new QPushButton(QStringLiteral("Abbruch"), &dialog);
    cancel->setGeometry(197, 108, 89, 29);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
