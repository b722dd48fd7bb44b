// The app lifecycle events the frame loop hands to the Lifecycle service.
#pragma once

namespace engine {

enum class AppEvent {
    FocusGained,         // the window got the input focus
    FocusLost,           // the window lost it
    WillEnterBackground, // the OS is about to put the app in the background
    DidEnterForeground,  // the app is back in the foreground
};

}  // namespace engine
