#pragma once
// The sign-in-again prompt: the app root registers its handler here; the
// request core calls notifyAuthRequired on an unauthorised answer.
#include <QObject>

#include <functional>

namespace app {

// The handler runs only while `owner` lives; a null handler removes it.
void setAuthRequiredHandler(QObject* owner, std::function<void()> requestAuthRequiredPrompt);

// Asks the registered app root for the prompt; does nothing when none is registered.
void notifyAuthRequired();

}  // namespace app
