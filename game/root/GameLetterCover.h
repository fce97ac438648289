#pragma once
// The reveal cover: panels that close over the screen when start-up completes and open again
// onto the board. It is made in the splash scene and carried into the game scene. A cover
// that does not finish within its time-out, or whose animation fails, is finished at once.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"

namespace game {

class GameLetterCover : public engine::Component {
public:
    // Whether the cover has closed, one of the run's instances.
    struct RunState {
        bool isLetterAction = false;
    };

    // How long each half of the animation takes, and the bound on the whole.
    static constexpr float kHalfSeconds = 0.5f;

    // The cover has closed over the screen (or was forced to finish). Per run.
    static bool IsLetterAction();

    // Panels 0 and 1 open and close along X, the later ones along Y.
    std::vector<engine::Ref<engine::GameObject>> letterCovers;
    float timeoutDuration = 2;

    // Finishes the cover at once: panels open, IsLetterAction set, the cover switched off.
    void ForceCleanup();

    // Builds the cover with its four panels, open, as a root of the active scene; the splash
    // scene keeps it alive before it loads the game scene.
    static GameLetterCover* Build();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static void SetLetterAction(bool on);
    void OnCompleteInitGame();
    engine::Task<> Timeout(engine::CancellationToken token);
    void Close();
    void Open();
    void StopTweens(bool complete);

    engine::Subscription completeInit_;
    engine::CancellationTokenSource timeout_;
};

} // namespace game
