#pragma once

#include <QDialog>

namespace zep {

// The user's three drum tables, which the rhythm "CREATE" plays: Create n draws table n anew,
// Listen n plays a bar of it. A plain dialog; however it ends, the tables stay as they are.
class CreateDrumDialog : public QDialog {
    Q_OBJECT
public:
    explicit CreateDrumDialog(QWidget* parent = nullptr);

    // Table n (1..3).
    void Create(int table);
    void Listen(int table);
};

} // namespace zep
