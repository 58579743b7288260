/*
 * Builds the shared fields, here where the form's generated type is complete.
 */
#include "palette/details/ReferenceForm.h"

#include "ui_XRefDetailForm.h"

ReferenceForm::ReferenceForm(QWidget* parent) : QWidget(parent), m_fields(std::make_unique<Ui::XRefDetailForm>())
{
    m_fields->setupUi(this);
}

ReferenceForm::~ReferenceForm() = default;
