// Drives the toolkit's image and texture caches and a window grab, as App's views
// and the window driver do, so that the leak suppressions can be checked against
// what the toolkit really leaves at exit. With "ours" it also leaks from our own
// code while each suppressed toolkit frame is on the stack: those leaks must still
// be reported.
//   leak_probe toolkit|ours <folder for the page>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickView>
#include <QQuickWindow>
#include <QSGTexture>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

bool plantLeaks = false;

// Keeps the planted blocks out of reach only once the process ends, so that the
// compiler cannot drop them and the leak check finds them unreferenced.
void* volatile lastPlanted = nullptr;

void plant(std::size_t bytes) {
    if (!plantLeaks) return;
    auto* block = new char[bytes];
    std::memset(block, 0x5a, bytes);
    lastPlanted = block;
    lastPlanted = nullptr;
}

QImage square(QColor colour) {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Called under QQuickPixmap::load.
class ProbeImages : public QQuickImageProvider {
public:
    ProbeImages() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString&, QSize* size, const QSize&) override {
        plant(1111);
        QImage image = square(Qt::red);
        if (size) *size = image.size();
        return image;
    }
};

// createTexture runs under QSGRenderContext::textureForFactory and QQuickImage::updatePaintNode.
class ProbeFactory : public QQuickTextureFactory {
public:
    QSGTexture* createTexture(QQuickWindow* window) const override {
        plant(2222);
        return window->createTextureFromImage(square(Qt::blue));
    }
    QSize textureSize() const override { return {16, 16}; }
    int textureByteCount() const override { return 16 * 16 * 4; }
    QImage image() const override { return square(Qt::blue); }
};

class ProbeTextures : public QQuickImageProvider {
public:
    ProbeTextures() : QQuickImageProvider(QQuickImageProvider::Texture) {}
    QQuickTextureFactory* requestTexture(const QString&, QSize* size, const QSize&) override {
        if (size) *size = {16, 16};
        return new ProbeFactory;
    }
};

const char* const kPage = R"(import QtQuick
Rectangle {
    width: 120; height: 60
    Image { source: "image://probe-images/a" }
    Image { x: 20; source: "image://probe-textures/a" }
    Image { x: 40; source: "picture.png" }
    Text { x: 60; text: "probe" }
}
)";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "toolkit") != 0 && std::strcmp(argv[1], "ours") != 0)) {
        std::fprintf(stderr, "usage: leak_probe toolkit|ours <folder>\n");
        return 2;
    }
    plantLeaks = std::strcmp(argv[1], "ours") == 0;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QGuiApplication app(argc, argv);
    if (!square(Qt::green).save(folder + "/picture.png")) return 3;
    QFile page(folder + "/probe.qml");
    if (!page.open(QIODevice::WriteOnly) || page.write(kPage) < 0) return 3;
    page.close();

    auto view = std::make_unique<QQuickView>();
    view->engine()->addImageProvider("probe-images", new ProbeImages);
    view->engine()->addImageProvider("probe-textures", new ProbeTextures);
    view->setSource(QUrl::fromLocalFile(folder + "/probe.qml"));
    if (view->status() != QQuickView::Ready) return 4;
    view->show();
    int status = 0;
    QObject::connect(
        view.get(), &QQuickWindow::frameSwapped, &app,
        [&] {
            // The grab as the window driver makes it for a screenshot.
            const QImage shot = view->grabWindow();
            if (shot.isNull()) status = 5;
            app.quit();
        },
        Qt::QueuedConnection);
    app.exec();
    view.reset();
    return status;
}
