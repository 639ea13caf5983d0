#pragma once

#include "Folder.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace testsupport {

// The caption the window is designed with, shown until a selection is restored.
inline const QString designCaption = QStringLiteral("MTX-472L Action DVR Setup Ver1.0");

inline config::Folder openFolder(const QString &path)
{
    return config::Folder::open(path);
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace testsupport
