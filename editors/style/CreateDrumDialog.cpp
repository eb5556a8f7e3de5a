/*
 * Offers a row per user drum table, with a button that draws the table anew and one that plays it.
 * Rows and buttons count tables from 1, while the table services count from 0, so Create and
 * Listen subtract one. Both act at once and leave the dialog open.
 */
#include "editors/style/CreateDrumDialog.h"

#include "editors/common/PatternPreview.h"
#include "skin/WaitCursor.h"
#include "style/GridServices.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace zep {

namespace {
constexpr int kFirstLabel = 1728, kFirstCreate = 1722, kFirstListen = 1725;
}

CreateDrumDialog::CreateDrumDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Create Drum");
    auto* layout = new QGridLayout(this);
    for (int n = 1; n <= kUserDrumTables; ++n) {
        auto* label = new QLabel(QString("Pattern %1").arg(n), this);
        // Control numbers run on by row: table 2 has label 1729, Create 1723 and Listen 1726.
        label->setObjectName(QString::number(kFirstLabel + n - 1));
        auto* create = new QPushButton("Create", this);
        create->setObjectName(QString::number(kFirstCreate + n - 1));
        // Without this, Enter would press the button that has the focus instead of OK.
        create->setAutoDefault(false);
        auto* listen = new QPushButton("Listen", this);
        listen->setObjectName(QString::number(kFirstListen + n - 1));
        listen->setAutoDefault(false);
        // n is captured by value, since the loop variable is gone by the time of a click.
        connect(create, &QPushButton::clicked, this, [this, n] { Create(n); });
        connect(listen, &QPushButton::clicked, this, [this, n] { Listen(n); });
        layout->addWidget(label, n - 1, 0);
        layout->addWidget(create, n - 1, 1);
        layout->addWidget(listen, n - 1, 2);
    }
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, kUserDrumTables, 2);
    setMinimumWidth(280);
}

void CreateDrumDialog::Create(int table) {
    RandomizeUserDrumTable(table - 1);
}

void CreateDrumDialog::Listen(int table) {
    WaitCursor wait;
    PlayPreviewSong(BuildDrumTablePreview(table - 1));
}

} // namespace zep
