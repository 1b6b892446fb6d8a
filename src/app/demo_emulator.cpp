// tavrin-demo-emulator: stands in for a real emulator in the demo catalogue
// of `scripts/setup.sh demo`. It opens a window naming the game file it was
// given and ends on a key, a click, or after 30 seconds.
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {

class GameScreen : public QLabel {
public:
    explicit GameScreen(const QString& game) {
        setWindowTitle(game + " - Demo Emulator");
        setAlignment(Qt::AlignCenter);
        setText("<h1>Playing " + game.toHtmlEscaped() +
                "</h1><p>This stands in for an emulator.<br>"
                "Press any key or click to return to Tavrin.</p>");
        setStyleSheet("background: black; color: #7CFC00;");
        resize(640, 480);
    }

protected:
    void keyPressEvent(QKeyEvent*) override { close(); }
    void mousePressEvent(QMouseEvent*) override { close(); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString game = args.size() > 1 ? QFileInfo(args.last()).completeBaseName() : "nothing";
    GameScreen screen(game);
    screen.show();
    QTimer::singleShot(30000, &screen, &QWidget::close);
    return QApplication::exec();
}
