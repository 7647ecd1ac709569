// The play screen's pooled effects (a burst for every cell, the line effects) draw while they
// play and nothing at all once they are done: a burst that stays drawn at the end of its play
// costs every frame of the rest of the play.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "Data/Session.h"
#include "Scene/GameBox.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace {

class PooledEffectsTest : public PlayFixture {
protected:
    // Quads of the effect layer's tree in one frame (its own renderer, no GL).
    unsigned effectQuads()
    {
        ze::Renderer renderer(false);
        renderer.beginFrame(ze::Size(540, 960), ze::Rect(0, 0, 540, 960), ze::Size(540, 960));
        scene->getEffectLayer()->visit(&renderer, ze::AffineTransform::identity());
        renderer.endFrame();
        return renderer.getQuadCount();
    }

    unsigned shownEffects() const
    {
        unsigned shown = 0;
        for (ze::Node* child : scene->getEffectLayer()->getChildren())
            shown += child->isVisible() ? 1 : 0;
        return shown;
    }
    // Effects waiting at opacity 0 that the tree visit still walks, bones and all.
    unsigned visitedForNothing() const
    {
        unsigned count = 0;
        for (ze::Node* child : scene->getEffectLayer()->getChildren())
            count += child->isVisible() && child->getOpacity() == 0 ? 1 : 0;
        return count;
    }
};

TEST_F(PooledEffectsTest, ACascadeLeavesNoEffectDrawnOnceItHasPlayed)
{
    startPlay();
    // The play outlasts the cascade: goals that are never met, the clock held at the start.
    for (int* goal : session().goalValue)
        goal[1] = 1 << 30;
    for (int i = 0; i < 16; ++i) {  // past the start's own effects
        box->clock.elapsed = 0;
        step(0.25f);
    }
    const unsigned idleQuads = effectQuads();
    const unsigned idleShown = shownEffects();
    EXPECT_EQ(visitedForNothing(), 0u);
    const size_t idleChildren = scene->getEffectLayer()->getChildrenCount();

    // Every third cell a combo of each kind in turn, all fired at once: bursts, lines and bombs.
    for (int i = 0; i < box->cols * box->rows; i += 3)
        box->tileAt(i % box->cols, i / box->cols)->changeToComboTile(1 + (i / 3) % 4);
    box->useAllCombo();
    step(0.2f);
    EXPECT_GT(effectQuads(), idleQuads + 100) << "the cascade's effects are drawn while they play";
    EXPECT_GT(shownEffects(), idleShown + 30);

    for (int i = 0; i < 40; ++i) {
        box->clock.elapsed = 0;
        step(0.25f);
    }
    EXPECT_EQ(effectQuads(), idleQuads);
    EXPECT_EQ(shownEffects(), idleShown);
    EXPECT_EQ(visitedForNothing(), 0u) << "a pooled effect waits hidden, out of the tree visit";
    EXPECT_EQ(scene->getEffectLayer()->getChildrenCount(), idleChildren) << "effects made for the cascade are gone";
}

}  // namespace
