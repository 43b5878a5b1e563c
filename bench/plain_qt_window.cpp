// The start benchmark's reference (bench/app_start.cpp): a plain Qt main window with the menus,
// toolbars and status texts the file named first lists, and an empty plot drawn in the
// program's faces. A program of its own, so that its start carries none of ours.
//   menu <depth> <text> | item <depth> <text> | separator <depth>   (depth 0: the menu bar)
//   bar <title> | button <width> <height> <label> <tooltip> | gap | slider | label <text> | combo
//   status <text>
// Fields are separated by tabs; texts are UTF-8, a menu text's tab written as "\\t".
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QStatusBar>
#include <QTextStream>
#include <QToolBar>
#include <vector>

#include "bench/start_probe.h"

namespace {

// The empty plot: a frame, a grid, scale marks and a title in the program's faces and sizes.
class PlainPlot : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QRect plot = rect().adjusted(60, 30, -20, -40);
        p.setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
        for (int k = 1; k < 10; ++k) {
            const int x = plot.left() + plot.width() * k / 10, y = plot.top() + plot.height() * k / 10;
            p.drawLine(x, plot.top(), x, plot.bottom());
            p.drawLine(plot.left(), y, plot.right(), y);
        }
        p.setPen(Qt::black);
        p.drawRect(plot);
        QFont scale(QStringLiteral("IPAGothic"));
        scale.setPixelSize(12);
        scale.setStyleStrategy(QFont::NoAntialias);
        p.setFont(scale);
        for (int k = 0; k <= 10; ++k) {
            const int x = plot.left() + plot.width() * k / 10, y = plot.bottom() - plot.height() * k / 10;
            p.drawText(x - 12, plot.bottom() + 16, QString::number(k * 0.1, 'f', 1));
            p.drawText(4, y + 4, QString::number(k * 10));
        }
        QFont title(QStringLiteral("IPAPGothic"));
        title.setPixelSize(13);
        title.setStyleStrategy(QFont::NoAntialias);
        p.setFont(title);
        p.drawText(plot.left(), plot.top() - 10, QStringLiteral("CH001  時間 [s]"));
    }
};

// A button's picture: its label drawn on a small image, as the program draws its artwork.
QIcon ButtonIcon(int width, int height, const QString& label) {
    QPixmap picture(width, height);
    picture.fill(QColor(212, 208, 200));
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.drawRect(2, 2, width - 5, height - 5);
    p.drawText(picture.rect(), Qt::AlignCenter, label);
    return QIcon(picture);
}

void Build(QMainWindow& window, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    QTextStream in(&file);
    std::vector<QMenu*> menus;  // the open menu at each depth below the bar
    QToolBar* bar = nullptr;
    while (!in.atEnd()) {
        QStringList f = in.readLine().split(QLatin1Char('\t'));
        if (f.size() > 2) f[2].replace(QLatin1String("\\t"), QLatin1String("\t"));
        const QString& kind = f[0];
        if (kind == QLatin1String("menu") || kind == QLatin1String("item") ||
            kind == QLatin1String("separator")) {
            const std::size_t depth = f.value(1).toUInt();
            if (depth > menus.size()) continue;
            menus.resize(depth);
            if (kind == QLatin1String("menu")) {
                menus.push_back(depth == 0 ? window.menuBar()->addMenu(f.value(2))
                                           : menus.back()->addMenu(f.value(2)));
            } else if (depth > 0 && kind == QLatin1String("item")) {
                menus.back()->addAction(f.value(2));
            } else if (depth > 0) {
                menus.back()->addSeparator();
            }
        } else if (kind == QLatin1String("bar")) {
            bar = window.addToolBar(f.value(1));
        } else if (kind == QLatin1String("status")) {
            window.statusBar()->addPermanentWidget(new QLabel(f.value(1)));
        } else if (bar == nullptr) {
            continue;
        } else if (kind == QLatin1String("button")) {
            QAction* action =
                bar->addAction(ButtonIcon(f.value(1).toInt(), f.value(2).toInt(), f.value(3)), QString());
            action->setToolTip(f.value(4));
        } else if (kind == QLatin1String("gap")) {
            bar->addSeparator();
        } else if (kind == QLatin1String("slider")) {
            auto* slider = new QSlider(Qt::Horizontal);
            slider->setFixedWidth(200);
            bar->addWidget(slider);
        } else if (kind == QLatin1String("label")) {
            bar->addWidget(new QLabel(f.value(1)));
        } else if (kind == QLatin1String("combo")) {
            auto* combo = new QComboBox;
            combo->addItem(QStringLiteral("--------"));
            bar->addWidget(combo);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1024, 768);
    if (argc > 1) Build(window, QString::fromLocal8Bit(argv[1]));
    auto* plot = new PlainPlot;
    window.setCentralWidget(plot);
    start_probe::StillWindowProbe probe;
    window.show();
    return application.exec();
}
