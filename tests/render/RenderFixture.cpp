/*
 * Drops the sprite frame cache and director singletons on both sides of each test, while the
 * scratch folder exists.
 */
#include "RenderFixture.h"

#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"

void RenderFixture::SetUp()
{
    m_scratch.emplace("ze_render_");
    ze::Director::destroyInstance();
    ze::SpriteFrameCache::destroyInstance();
}

void RenderFixture::TearDown()
{
    ze::SpriteFrameCache::destroyInstance();
    ze::Director::destroyInstance();
    m_scratch.reset();
}
