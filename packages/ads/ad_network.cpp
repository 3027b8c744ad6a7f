/*
 * Runs a queue of timed callbacks that plays the part of an ad server: start-up, loads and the
 * ads' own events are each posted as a job with a due time. Jobs run on the worker thread when
 * threaded, otherwise in onInput, which then runs the main-thread executor and brings the banner
 * strips in line with their views. `mutex_` guards the job heap and the banner slots; jobs run
 * with it released, so a callback may itself post or start a load.
 */
#include "packages/ads/ad_network.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "packages/ads/ad_views.h"

namespace ads {

namespace {

// Earliest due first; equal times in the order they were posted.
bool later(const auto& a, const auto& b) {
    // Reversed because the standard heap keeps its largest element in front: for due times 2.0 and
    // 1.5 this is true, so 1.5 comes out first.
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

// The two adapters the mediation runs: the network's own bidding and its waterfall.
InitializationStatus adapterStates(AdMode mode) {
    // With no fill the server still answers, so the adapters are ready and only the loads fail.
    const bool up = mode != AdMode::Offline;
    const AdapterState state = up ? AdapterState::Ready : AdapterState::NotReady;
    const std::string why = up ? "Ready." : "Network error: the ad server cannot be reached.";
    InitializationStatus status;
    status.adapterStatusMap["ads.LocalBiddingAdapter"] = {state, why};
    status.adapterStatusMap["ads.LocalWaterfallAdapter"] = {state, why};
    return status;
}

AdError failureOf(AdMode mode) {
    if (mode == AdMode::Offline) return {2, "Network error: the ad server cannot be reached."};
    return {3, "No fill."};
}

}  // namespace

AdNetwork::AdNetwork(engine::Engine& e) : engine::Service(e) {}

AdNetwork::~AdNetwork() {
    if (worker_.joinable()) {
        // Both waits in workerLoop take the stop token, so the request ends them at once and the
        // join does not sit out a distant due time.
        worker_.request_stop();
        worker_.join();
    }
}

void AdNetwork::setThreaded(bool on) {
    if (on == threaded_) return;
    if (!on) {
        worker_.request_stop();
        worker_.join();
        worker_ = {};
    }
    // Changed only while no worker runs: now() picks its clock by this flag, and the worker calls
    // now() straight away.
    threaded_ = on;
    if (on) worker_ = std::jthread([this](std::stop_token stop) { workerLoop(std::move(stop)); });
}

double AdNetwork::now() const {
    if (threaded_) return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return engine().time().realtimeSinceStartup;
}

void AdNetwork::post(double delay, std::function<void()> run) {
    {
        std::lock_guard lock(mutex_);
        // The sequence number is taken under the lock, so it follows the order of posting across
        // threads. A negative delay counts as due now.
        jobs_.push_back({now() + std::max(0.0, delay), nextSeq_++, std::move(run)});
        std::push_heap(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return later(a, b); });
    }
    wake_.notify_all();
}

bool AdNetwork::popDue(double t, Job& out) {
    std::lock_guard lock(mutex_);
    // Checking the front is enough, as nothing in the heap is due before it.
    if (jobs_.empty() || jobs_.front().due > t) return false;
    std::pop_heap(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return later(a, b); });
    out = std::move(jobs_.back());
    jobs_.pop_back();
    return true;
}

std::size_t AdNetwork::pendingCallbacks() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void AdNetwork::workerLoop(std::stop_token stop) {
    while (!stop.stop_requested()) {
        Job job;
        if (popDue(now(), job)) {
            job.run();
            continue;
        }
        std::unique_lock lock(mutex_);
        if (jobs_.empty()) {
            wake_.wait(lock, stop, [&] { return !jobs_.empty(); });
            continue;
        }
        // Until the earliest job is due, or an earlier one comes in.
        const std::uint64_t front = jobs_.front().seq;
        // Due times are seconds since `start_`, so a job due at 0.6 waits until 0.6 s after the
        // service was built.
        const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(jobs_.front().due));
        // Sequence numbers are unique, so a changed front means an earlier job came in; a later
        // job leaves the front alone and the wait goes on.
        wake_.wait_until(lock, stop, due, [&] { return jobs_.empty() || jobs_.front().seq != front; });
    }
}

void AdNetwork::onInput() {
    if (!threaded_) {
        // The time is read once for the whole loop. A job that a callback posts with no delay
        // still runs in this loop if the clock has not moved.
        const double t = now();
        Job job;
        while (popDue(t, job)) job.run();
    }
    executor_.runPending();
    syncBanners();
}

void AdNetwork::Initialize(std::function<void(const InitializationStatus&)> done) {
    // The mode is read here and not when the callback runs, so a later setMode does not alter this
    // answer.
    InitializationStatus status = adapterStates(mode_);
    post(latency.initialize, [done = std::move(done), status = std::move(status)] {
        if (done) done(status);
    });
}

void AdNetwork::raise(const std::shared_ptr<AdObject>& ad, double delay,
                      std::function<void(AdObject&)> callback) {
    post(delay, [weak = std::weak_ptr<AdObject>(ad), callback = std::move(callback)] {
        // The locked pointer keeps the ad alive while its callback runs, even if the handler drops
        // the last other reference.
        std::shared_ptr<AdObject> alive = weak.lock();
        if (alive && !alive->destroyed()) callback(*alive);
    });
}

void AdNetwork::startLoad(const std::shared_ptr<AdObject>& ad) {
    ++loadsStarted_;
    if (mode_ == AdMode::Fill) {
        raise(ad, latency.load, [](AdObject& a) {
            // The flag goes up before the handler runs, so a handler that calls Show at once finds
            // the ad ready.
            a.setLoaded(true);
            a.loadSucceeded();
        });
    } else {
        raise(ad, latency.failure, [error = failureOf(mode_)](AdObject& a) { a.loadFailed(error); });
    }
}

void AdNetwork::trackBanner(const std::shared_ptr<BannerView>& banner) {
    std::lock_guard lock(mutex_);
    // A banner that loads again keeps its one slot; a second slot would put up a second strip for
    // the same view.
    for (const BannerSlot& s : banners_)
        if (s.view.lock() == banner) return;
    banners_.push_back({banner, {}});
}

// Main thread: a loaded, live banner has its strip; every other strip goes.
void AdNetwork::syncBanners() {
    std::lock_guard lock(mutex_);
    for (BannerSlot& s : banners_) {
        std::shared_ptr<BannerView> view = s.view.lock();
        // A failed reload does not clear the loaded flag, so a strip already up stays.
        const bool wanted = view && !view->destroyed() && view->IsLoaded();
        engine::GameObject* strip = s.strip.get();
        if (wanted && !strip) {
            s.strip = engine::Ref<engine::GameObject>(&makeBannerStrip(engine(), view));
        } else if (!wanted && strip) {
            engine().destroy(*strip);
            s.strip = {};
        }
    }
    // A destroyed view that its owner still holds keeps its slot, without a strip, until it is
    // released.
    std::erase_if(banners_, [](const BannerSlot& s) { return s.view.expired() && !s.strip.get(); });
    // Still under `mutex_`: reserveBannerSpace reads the slots and must not take the lock itself.
    reserveBannerSpace();
}

// The game's surfaces lay out below a top banner, so it covers none of their controls.
void AdNetwork::reserveBannerSpace() {
    auto& ui = engine().service<engine::UiSystem>();
    float pixels = 0;
    for (const BannerSlot& s : banners_) {
        engine::GameObject* strip = s.strip.get();
        std::shared_ptr<BannerView> view = s.view.lock();
        if (!strip || strip->destroyPending() || !view || view->position() != BannerView::Position::Top)
            continue;
        const auto* scaler = strip->getComponent<engine::CanvasScaler>();
        const float scale = scaler ? scaler->computeScaleFactor(ui.screenSize(), 0.f) : 1.f;
        // The tallest top banner counts, in screen pixels: 100 canvas units at a scale of 0.5
        // reserve 50.
        pixels = std::max(pixels, bannerHeight(*view) * scale);
    }
    // With no top banner this passes 0, which gives the space back.
    ui.reserveTop(pixels, kBannerSortOrder);
}

void AdNetwork::showFullScreen(const std::shared_ptr<AdObject>& ad, bool rewarded) {
    // One full-screen ad at a time: one still up is closed first, and says so.
    if (engine::GameObject* open = fullScreen_.get())
        if (auto* screen = open->getComponent<AdFullScreen>()) screen->Close();
    engine::GameObject& screen = rewarded ? makeRewardedScreen(engine(), ad, latency.rewardedVideo)
                                          : makeInterstitialScreen(engine(), ad);
    fullScreen_ = engine::Ref<engine::GameObject>(&screen);
}

}  // namespace ads
