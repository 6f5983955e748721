#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's pictures are SVG drawings compiled in under :/data/images/<name>.svg; they are
// rendered at the size a control asks for, so one drawing serves every size.
QPixmap Picture(const QString &name, QSize size);
// The same drawing in grey, for things that are not available yet.
QPixmap GreyPicture(const QString &name, QSize size);
QIcon PictureIcon(const QString &name, QSize size);
