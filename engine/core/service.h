#pragma once

namespace engine {

class Engine;

// An engine subsystem (physics, UI, audio, input, rendering) created on first use through
// Engine::service<S>(). Its hooks run in the frame order, in the order services were created.
class Service {
  public:
    explicit Service(Engine& e) : engine_(e) {}
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    Engine& engine() const { return engine_; }

    virtual void onInput() {}                   // start of a frame
    virtual void onFixedStep(double /*dt*/) {}  // after the behaviours' fixedUpdate
    virtual void onAfterUpdate() {}             // after lateUpdate
    virtual void onRender() {}
    virtual void onEndFrame() {}  // after the sweep and scene changes

  private:
    Engine& engine_;
};

}  // namespace engine
