#pragma once
// One request to the cloud copy of the save record and how it ended: the caller's two
// callbacks (exactly one of them runs, once) and the outcome's status with its message.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace game {

struct SequenceStatus {
    enum class Result : int32_t { Success = 0, Fail = 1, TimeOut = 2, Exception = 3 };

    SequenceStatus() = default;
    SequenceStatus(bool result, Result status, std::string message)
        : result(result), status(status), message(std::move(message)) {}

    bool result = false;
    Result status = Result::Fail;
    std::string message;
};

class CloudAction {
public:
    enum class ActionType : int32_t { Auth = 0, Recovery = 1, Save = 2, Delete = 3, Restore = 4 };

    CloudAction() = default;
    CloudAction(ActionType type, std::function<void()> success, std::function<void()> fail) {
        OnCloudAction(type, std::move(success), std::move(fail));
    }

    void OnCloudAction(ActionType actionType, std::function<void()> success,
                       std::function<void()> fail) {
        type = actionType;
        _onSuccessAction = std::move(success);
        _onFailedAction = std::move(fail);
    }
    void OnSuccess() const {
        if (_onSuccessAction) {
            _onSuccessAction();
        }
    }
    void OnFail() const {
        if (_onFailedAction) {
            _onFailedAction();
        }
    }

    ActionType type = ActionType::Save;
    std::function<void()> _onSuccessAction;
    std::function<void()> _onFailedAction;
};

} // namespace game
