/*
 * Reads a screenshot file into a PictureLoad. PCX goes through read_pcx_file, and its RGBA buffer
 * is copied row by row into a QImage. The other types map to a Qt format name and are read with
 * QImageReader, but only when Qt lists that name as supported. Every path returns a PictureLoad: a
 * PCX failure carries an empty error, and a Qt failure carries the reader's error text.
 */
#include "ui/picture_loader.h"

#include <QFile>
#include <QImageReader>
#include <cstring>

#include "info/pcx.h"

namespace tav::ui {

namespace {

QByteArray qt_format(PictureType type) {
    switch (type) {
        case PictureType::Png:
            return "png";
        case PictureType::Gif:
            return "gif";
        case PictureType::Bmp:
            return "bmp";
        case PictureType::Pcx:
        // Pcx and None give an empty name, which load_picture treats as NoReader.
        case PictureType::None:
            break;
    }
    return {};
}

PictureLoad failed(std::string error) {
    PictureLoad load;
    load.outcome = PictureLoad::Outcome::Failed;
    load.error = std::move(error);
    return load;
}

PictureLoad load_pcx(const std::string& path) {
    const PcxResult pcx = read_pcx_file(path);
    // PCX failures carry no error text.
    if (!pcx.ok()) return failed({});
    QImage image(pcx.image.width, pcx.image.height, QImage::Format_RGBA8888);
    if (image.isNull()) return failed({});  // out of memory
    // Four bytes per RGBA pixel, so a 320-pixel row is 1280 bytes and row y starts at 1280 * y in
    // the buffer. This reads width * height * 4 tightly packed bytes.
    const auto rowBytes = static_cast<std::size_t>(pcx.image.width) * 4;
    for (int y = 0; y < pcx.image.height; ++y)
        std::memcpy(image.scanLine(y),
                    pcx.image.rgba.data() + rowBytes * static_cast<std::size_t>(y), rowBytes);
    PictureLoad load;
    load.outcome = PictureLoad::Outcome::Loaded;
    load.image = std::move(image);
    return load;
}

}  // namespace

PictureLoad load_picture(const std::string& path, PictureType type) {
    if (type == PictureType::Pcx) return load_pcx(path);
    const QByteArray format = qt_format(type);
    if (format.isEmpty() || !QImageReader::supportedImageFormats().contains(format)) {
        PictureLoad load;
        load.outcome = PictureLoad::Outcome::NoReader;
        return load;
    }
    // The std::string path is turned back into a QString with Qt's file-name decoding.
    QImageReader reader(QFile::decodeName(QByteArray::fromStdString(path)), format);
    QImage image = reader.read();
    if (image.isNull()) return failed(reader.errorString().toStdString());
    PictureLoad load;
    load.outcome = PictureLoad::Outcome::Loaded;
    load.image = std::move(image);
    return load;
}

}  // namespace tav::ui
