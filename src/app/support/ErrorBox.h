#pragma once

#include <exception>
#include <utility>

// The application's error box: an error raised by a platform layer (an unreadable file, a
// database that refuses a query) reaches the user here with its message.
void ShowErrorBox(const std::exception& AError);

// Runs an event handler and shows whatever error it raises in the error box, so that no
// error passes through the event loop.
template <typename THandler>
void RunGuarded(THandler&& AHandler)
{
    try {
        std::forward<THandler>(AHandler)();
    } catch (const std::exception& error) {
        ShowErrorBox(error);
    }
}
