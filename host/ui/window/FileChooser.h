// A file dialog that, when it takes several files, also hands on typed names of files that are missing. Qt would pass
// them over in silence; this way the command says which they were.
#pragma once

#include <QFileDialog>

namespace korvel {

class FileChooser : public QFileDialog {
public:
    explicit FileChooser(QWidget* parent);

    QStringList chosenFiles() const;
    void accept() override;

private:
    QStringList typedFiles() const;
    bool takesMissingFiles() const;

    QString m_typed; // Qt rewrites the name field from the files that it knows.
};

} // namespace korvel
