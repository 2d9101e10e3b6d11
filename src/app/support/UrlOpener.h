#pragma once

#include <QUrl>

#include <functional>

// Opens a document or a link with the desktop's default program and answers whether a
// program took it. Tests put a recorder in its place, so that nothing is launched.
using TUrlOpener = std::function<bool(const QUrl&)>;

bool OpenUrl(const QUrl& AUrl);
// An empty opener puts the desktop's back.
void SetUrlOpener(TUrlOpener AOpener);
