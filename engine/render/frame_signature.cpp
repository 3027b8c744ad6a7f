/*
 * Boils a frame's 3D draw data and its interface draw lists down to one 64-bit hash, so that two
 * frames can be compared by a single number. The `add` overloads walk the structures field by
 * field and end in `bytes`, which mixes the raw bytes into the running `hash_`. Order counts: the
 * same values fed in another order give another result. A field that is not fed here can change
 * without changing the signature, so a new field that shows on the screen has to be added here
 * too.
 */
#include "engine/render/frame_signature.h"

#include "engine/render/render_scene.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/sprite.h"

namespace engine {

// FNV-1a: each byte is xored in first and the product taken after, modulo 2^64. With `n` at 0 the
// hash stays as it was, which is why the lists below also feed their length.
void FrameSignature::bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        hash_ ^= p[i];
        hash_ *= 1099511628211ull;
    }
}

// The length goes in first so that neighbouring texts cannot run together: "ab" then "c" would
// otherwise feed the same bytes as "a" then "bc".
void FrameSignature::add(std::string_view text) {
    add(static_cast<int>(text.size()));
    bytes(text.data(), text.size());
}

void FrameSignature::add(const FrameDrawData& f) {
    add(static_cast<int>(f.cameras.size()));
    for (const CameraDraw& c : f.cameras) {
        add(c.target);
        add(c.size);
        add(c.pixelRect);
        add(c.view);
        add(c.projection);
        add(c.position);
        add(static_cast<int>(c.clear));
        add(c.clearColour);
        add(c.depth);
        // The thin props' fade follows the lens and what it follows.
        add(c.fadesThinProps);
        add(c.followedPoint);
        add(c.fogged);
        add(c.sky);
        add(static_cast<int>(c.groups.size()));
        for (const InstanceGroup& g : c.groups) {
            add(static_cast<int>(g.kind));
            add(g.thinProp);
            add(g.mesh);
            // A model counts by its address: the same object gives the same hash, and its contents
            // are not looked at.
            add(static_cast<const void*>(g.model.get()));
            add(static_cast<int>(g.instances.size()));
            for (const DrawInstance& d : g.instances) {
                add(d.world);
                add(d.colour);
                add(d.emission);
            }
        }
        // Pointers to the four lists, since naming the vectors themselves here would copy them.
        for (auto list : {&c.batches, &c.lines, &c.pointLights, &c.shadows}) {
            add(static_cast<int>(list->size()));
            bytes(list->data(), list->size() * sizeof(std::uint32_t));
        }
    }
    add(static_cast<int>(f.batches.size()));
    for (const BatchDraw& b : f.batches) {
        add(static_cast<const void*>(b.batch));
        add(static_cast<int>(b.ranges.size()));
        for (const IndexRange& r : b.ranges) {
            // Member by member, so that any padding in the struct stays out of the hash.
            bytes(&r.first, sizeof r.first);
            bytes(&r.count, sizeof r.count);
        }
    }
    add(static_cast<int>(f.lines.size()));
    for (const LineDraw& l : f.lines) {
        add(static_cast<int>(l.points.size()));
        for (const Vec3& p : l.points) add(p);
        add(l.width);
        add(l.colour);
        add(l.layer);
        add(l.flat);
    }
    add(static_cast<int>(f.lights.size()));
    for (const LightDraw& l : f.lights) {
        add(static_cast<int>(l.type));
        add(l.position);
        add(l.direction);
        add(l.colour);
        add(l.intensity);
        add(l.range);
        add(l.up);
        add(l.groundGlow);
    }
    add(f.fog.enabled);
    add(f.fog.colour);
    add(f.fog.start);
    add(f.fog.end);
    add(f.sky.enabled);
    add(f.sky.top);
    add(f.sky.horizon);
    add(static_cast<int>(f.shadows.size()));
    for (const ShadowDraw& s : f.shadows) {
        add(s.centre);
        add(s.normal);
        add(s.right);
        add(s.ahead);
        add(s.darkness);
    }
    add(f.ambient);
}

void FrameSignature::add(const std::vector<UiCanvasDraw>& surfaces) {
    add(static_cast<int>(surfaces.size()));
    for (const UiCanvasDraw& s : surfaces) {
        add(s.name);
        add(s.sortOrder);
        add(s.scaleFactor);
        add(static_cast<int>(s.items.size()));
        for (const UiDrawItem& i : s.items) {
            add(static_cast<int>(i.kind));
            add(i.rect.min);
            add(i.rect.max);
            add(i.clip.min);
            add(i.clip.max);
            add(i.color);
            add(static_cast<const void*>(i.sprite.get()));
            // The name goes in beside the address, so another sprite that later lands at the same
            // address still changes the signature if its name differs.
            if (i.sprite) add(i.sprite->name);
            add(i.uv.min);
            add(i.uv.max);
            add(i.radial);
            add(i.fillAmount);
            add(i.fillOrigin);
            add(i.fillClockwise);
            add(i.preserveAspect);
            add(i.rotation);
            add(i.text);
            add(i.fontSize);
            add(static_cast<int>(i.align));
            add(i.wrap);
            add(i.bold);
            add(i.font);
            add(i.minFontSize);
            add(i.fitText);
            add(static_cast<int>(i.particles.size()));
            for (const UiParticle& p : i.particles) {
                add(p.centre);
                add(p.size);
                add(p.rotation);
                add(p.color);
            }
        }
    }
}

}  // namespace engine
