/*
 * Names a set of solver settings by what differs from the defaults, and supplies the set used as
 * the former baseline. A label opens with substeps x iterations and then appends a phrase per
 * difference. The sweep's --match option selects by these labels, so rewording a phrase changes
 * what an existing match finds.
 */
#include "SolverSettings.h"

#include <cmath>
#include <cstdio>

std::string SolverSettings::Label() const {
    // One buffer serves every formatted part, so its text is copied into the label before the next
    // use. Too long a part would be cut, not overrun.
    char text[256];
    std::snprintf(text, sizeof text, "%d x %d", substeps, iterations);
    std::string label = text;
    const SolverSettings base;
    // Without a format only the phrase is added. A format must take one double, which is why the
    // integer collideEvery is printed with "%.0f".
    auto add = [&](bool differs, const char* what, double value = 0.0, const char* format = nullptr) {
        if (!differs) return;
        label += ", ";
        if (!format) {
            label += what;
            return;
        }
        std::snprintf(text, sizeof text, format, value);
        label += what;
        label += text;
    };
    add(!splitImpulse, "no split impulse");
    add(splitThreshold != base.splitThreshold, "split at ", splitThreshold * 1000.0, "%.2f mm");
    add(warmStarting != base.warmStarting, "warm start ", warmStarting, "%.2f");
    // This default comes from the engine's tuning and may be either value, so the test is against
    // the base and both states need a wording. Flags whose default is fixed as false are simply
    // tested for being set.
    add(frictionAnchors != base.frictionAnchors, frictionAnchors ? "anchors" : "no anchors");
    add(frictionDirectionCaching, "friction dir cache");
    add(twoFrictionDirections, "2 friction dirs");
    add(randomOrder, "random order");
    add(symmetricOrder, "symmetric passes");
    add(shuffledOnce, "shuffled once a substep");
    add(interleave, "interleaved");
    add(fixedFrictionDirection, "friction dir from normal");
    add(gyroscopic != base.gyroscopic, gyroscopic ? "gyroscopic" : "no gyroscopic");
    add(axisSweep, "sweep-and-prune");
    add(boundsCheck != base.boundsCheck, boundsCheck ? "pairs by bounds" : "all tree pairs");
    // Lengths are stored in metres and shown in millimetres: 0.01 against the default 0.05 gives
    // "tree margin 10.0 mm".
    add(treeMargin != base.treeMargin, "tree margin ", treeMargin * 1000.0, "%.1f mm");
    add(collideEvery != 1, "collide every ", collideEvery, "%.0f substeps");
    add(topDown, "top down");
    add(nncg, "NNCG");
    add(gjk, "GJK");
    add(erp2 != base.erp2, "erp2 ", erp2, "%.2f");
    add(globalCfm != base.globalCfm, "cfm ", globalCfm, "%.0e");
    add(sor != base.sor, "sor ", sor, "%.2f");
    add(linearSlop != base.linearSlop, "slop ", linearSlop * 1000.0, "%.3f mm");
    // The threshold is a squared speed, so its root is shown: 1e-6 becomes 0.001 m/s, printed as 1
    // mm/s.
    add(residualThreshold != base.residualThreshold, "converged below ", std::sqrt(residualThreshold) * 1000.0, "%.2g mm/s");
    add(margin >= 0.0f, "margin ", margin * 1000.0, "%.1f mm");
    add(aabbPadding != base.aabbPadding, "pairs within ", aabbPadding * 1000.0, "%.1f mm");
    add(absoluteBreaking, "points kept that far");
    add(linearSleep != base.linearSleep, "sleep below ", linearSleep, "%.3f m/s");
    add(angularSleep != base.angularSleep, "sleep below ", angularSleep, "%.2f rad/s");
    add(simdRows != base.simdRows, simdRows ? "SSE2 rows" : "Bullet's rows");
    add(simdSetup != base.simdSetup, simdSetup ? "SSE2 setup" : "Bullet's setup");
    add(spreadPairs != base.spreadPairs, spreadPairs ? "pairs spread" : "pairs in turn");
    // Two numbers do not fit the helper. Damping is named only with a stiffness, since BareTower
    // applies it only then.
    if (contactStiffness > 0.0f) {
        std::snprintf(text, sizeof text, ", contacts %.0e N/m, %.0e N s/m", contactStiffness, contactDamping);
        label += text;
    }
    add(inertiaScale != base.inertiaScale, "inertia x", inertiaScale, "%.1f");
    // One tolerance above zero is enough to print the pair; with both at zero the label says the
    // boxes are detected every substep.
    const bool redetects = redetectMove > 0.0f || redetectTurn > 0.0f;
    if (redetectMove != base.redetectMove || redetectTurn != base.redetectTurn) {
        std::snprintf(text, sizeof text, ", boxes redetected past %.2f mm or %.1f mrad", redetectMove * 1000.0, redetectTurn * 1000.0);
        label += redetects ? text : ", boxes detected every substep";
    }
    return label;
}

// Starts from today's defaults and overrides only these fields, so a change to any other default,
// such as the split threshold, moves this baseline too.
SolverSettings FormerSettings() {
    SolverSettings s;
    s.substeps = 10;
    s.iterations = 10;
    s.frictionAnchors = false;
    s.boundsCheck = false;
    s.gyroscopic = true;
    s.linearSleep = 0.01f;
    s.angularSleep = 0.1f;
    s.simdRows = false;
    s.simdSetup = false;
    s.spreadPairs = false;
    s.redetectMove = 0.0f;
    s.redetectTurn = 0.0f;
    return s;
}
