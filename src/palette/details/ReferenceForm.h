// The fields that every details panel begins with. Each panel's layout holds one.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class XRefDetailForm;
}

class ReferenceForm : public QWidget {
    Q_OBJECT

public:
    explicit ReferenceForm(QWidget* parent = nullptr);
    ~ReferenceForm() override;

    const Ui::XRefDetailForm& fields() const { return *m_fields; }

private:
    std::unique_ptr<Ui::XRefDetailForm> m_fields;
};
