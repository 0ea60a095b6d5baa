#pragma once

#include <QImage>
#include <QString>

#include <stdexcept>

namespace tarvik {

// A picture name with no picture behind it.
class EResNotFound : public std::runtime_error {
public:
    explicit EResNotFound(const QString &name);
    const QString &Name() const { return m_name; }

private:
    QString m_name;
};

// A picture that is there but cannot be decoded.
class EResUnreadable : public std::runtime_error {
public:
    explicit EResUnreadable(const QString &name);
};

// The picture NAME from a folder of named pictures: folder + "/" + NAME + suffix.
// The folder is a Qt resource folder (":/cards") or any directory. Throws
// EResNotFound ("Resource NAME not found") when there is no such picture.
// At scale 2 it reads NAME@2x instead, if there is one, and gives it a device
// pixel ratio of 2; only the one file is decoded.
QImage LoadPictureResource(const QString &folder, const QString &name,
                           const QString &suffix = QStringLiteral(".bmp"), int scale = 1);

// The folder the card pictures come from: ":/cards" unless a test moved it.
QString BitmapFolder();

// A card picture by name, e.g. "S10" or "STD1", from BitmapFolder(), at a
// scale as LoadPictureResource reads it.
QImage LoadBitmapResource(const QString &name, int scale = 1);

// Points BitmapFolder() at another folder for the lifetime of this object, so
// that a test can offer an incomplete or a different set of pictures.
class ScopedBitmapFolder {
public:
    explicit ScopedBitmapFolder(const QString &folder);
    ~ScopedBitmapFolder();
    ScopedBitmapFolder(const ScopedBitmapFolder &) = delete;
    ScopedBitmapFolder &operator=(const ScopedBitmapFolder &) = delete;

private:
    QString m_previous;
};

} // namespace tarvik
