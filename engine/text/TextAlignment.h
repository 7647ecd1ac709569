/*
 * Sides that layoutText aligns each line and the whole block to.
 */
#pragma once

namespace ze {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

}  // namespace ze
