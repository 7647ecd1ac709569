#pragma once

namespace ze {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Keys the game reacts to. The platform maps Escape and the Android Back key both to Back.
enum class KeyCode { Unknown, Back, Menu, Enter, Space, Left, Right, Up, Down };

}  // namespace ze
