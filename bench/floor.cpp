// kvxref-floor ROUNDS: the least that any Qt program must do to show files as a tree, with none of our code. It reads
// one path a line, and prints the milliseconds of each round. Clearing the last round's rows is not counted.
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTreeView>

#include <iostream>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    std::vector<std::string> paths;
    for (std::string path; std::getline(std::cin, path);)
        paths.push_back(path);

    QStandardItemModel model;
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setHeaderHidden(true);
    view.setModel(&model);
    view.resize(360, 400);
    view.show();

    // Round 0 loads the fonts and grows the heap, and is not counted either.
    const int rounds = QApplication::arguments().value(1).toInt();
    for (int round = 0; round <= rounds; ++round) {
        model.clear();
        QApplication::processEvents();

        QElapsedTimer clock;
        clock.start();
        auto* group = new QStandardItem("Files");
        for (const std::string& path : paths) {
            struct stat file {};
            ::stat(path.c_str(), &file);
            group->appendRow(new QStandardItem(QString::fromUtf8(path.c_str() + path.rfind('/') + 1)));
        }
        model.appendRow(group);
        view.expandAll();
        view.viewport()->repaint();
        if (round > 0)
            std::cout << static_cast<double>(clock.nsecsElapsed()) / 1e6 << '\n';
    }
}
