// Feeds arbitrary bytes to the picture readers the program uses for the
// screenshot panel, the way it uses them: Qt's readers with the format given
// by the file's type (PNG, GIF, BMP), then the conversion for display. None
// may crash, and a picture read has a size. Qt itself is not built with
// coverage, so new inputs come from mutating the corpus only.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The readers find their plugins (GIF) through an application object.
QGuiApplication& application() {
    static int argc = 3;
    static char arg0[] = "fuzz_pictures";
    static char arg1[] = "-platform";
    static char arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    application();
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const char* format : {"png", "gif", "bmp"}) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        const QImage image = reader.read();
        if (image.isNull()) continue;
        if (image.width() <= 0 || image.height() <= 0) std::abort();
        const QImage shown = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                           : QImage::Format_RGB32);
        if (shown.size() != image.size()) std::abort();
    }
    return 0;
}
