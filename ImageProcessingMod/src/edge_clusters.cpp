// Grouping of Hough segments on a document outline into two horizontal and two
// vertical edges: direction split, angle pruning, border band, clustering.
#include "edge_clusters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vellora::imgproc {

namespace {

// Sorts Hough segments by direction, thins each group and gathers what is left into pairs of
// clusters, one cluster per document edge. The direction split copies segments into two groups,
// and the angle and border filters then shrink those groups in place. Pairing leaves its input
// untouched and uses the first remaining segment as the reference line for each cluster, so the
// report order influences the result. No state is kept between calls.
constexpr float kNearDistance = 40.0f;
constexpr float kMaxAngleDeviation = 2.0f;
constexpr int kBorderBand = 7;

// Splits segments into those near the reference segment and the rest.
void splitByDistance(const SegmentGroup& group, const Segment& reference, SegmentGroup& near,
                     SegmentGroup& far) {
    for (const Segment& s : group) {
        (segmentDistance(s, reference) < kNearDistance ? near : far).push_back(s);
    }
}

}  // namespace

SegmentGroups splitByDirection(const std::vector<Segment>& segments) {
    SegmentGroups groups;
    for (const Segment& s : segments) {
        const int dx = std::abs(s[0] - s[2]);
        const int dy = std::abs(s[1] - s[3]);
        (dy < dx ? groups.horizontal : groups.vertical).push_back(s);
    }
    return groups;
}

// The mean is recomputed after each removal, so one strong outlier stops skewing the next pass.
// Because i advances while the group shrinks, a group of six loses at most three segments.
void pruneAngleOutliers(SegmentGroup& group) {
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (group.size() < 3) continue;
        std::vector<float> angles;
        angles.reserve(group.size());
        float sum = 0.0f;
        for (const Segment& s : group) {
            // Near 90 for horizontal segments, near 0 for vertical ones.
            const float angle = cv::fastAtan2(static_cast<float>(std::abs(s[0] - s[2])),
                                              static_cast<float>(std::abs(s[1] - s[3])));
            angles.push_back(angle);
            sum += angle;
        }
        const float mean = sum / static_cast<float>(angles.size());
        std::size_t worst = 0;
        float worstDeviation = -1.0f;
        for (std::size_t k = 0; k < angles.size(); ++k) {
            const float deviation = std::fabs(angles[k] - mean);
            if (deviation > worstDeviation) {
                worstDeviation = deviation;
                worst = k;
            }
        }
        // Angles 90, 90 and 84 have mean 88 and deviations 2, 2 and 4, so the 84 segment goes.
        if (worstDeviation > kMaxAngleDeviation) group.erase(group.begin() + worst);
    }
}

void dropBorderSegments(SegmentGroups& groups, int width, int height) {
    // With a limit of 100, mid positions 7 to 93 are kept, both ends included.
    auto outside = [](int mid, int limit) {
        return mid < kBorderBand || mid > limit - kBorderBand;
    };
    auto& h = groups.horizontal;
    h.erase(std::remove_if(h.begin(), h.end(),
                           [&](const Segment& s) { return outside((s[1] + s[3]) / 2, height); }),
            h.end());
    auto& v = groups.vertical;
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](const Segment& s) { return outside((s[0] + s[2]) / 2, width); }),
            v.end());
}

// Measures to the endless line, so collinear pieces with a gap between them count as near. For
// reference (0,0,100,0) and segment (10,30,90,50) the distances are 30 and 50, and 30 is returned.
// The reference needs two distinct end points, as its length is the divisor.
float segmentDistance(const Segment& segment, const Segment& reference) {
    const float x1 = static_cast<float>(reference[0]);
    const float y1 = static_cast<float>(reference[1]);
    const float x2 = static_cast<float>(reference[2]);
    const float y2 = static_cast<float>(reference[3]);
    const float a = y1 - y2;
    const float b = x2 - x1;
    const float c = x1 * y2 - y1 * x2;
    const float norm = std::sqrt(a * a + b * b);
    const float d1 = std::fabs(a * segment[0] + b * segment[1] + c) / norm;
    const float d2 = std::fabs(a * segment[2] + b * segment[3] + c) / norm;
    return std::min(d1, d2);
}

int clusterExtent(const SegmentGroup& cluster, bool alongX) {
    if (cluster.empty()) return 0;
    const int i1 = alongX ? 0 : 1;
    const int i2 = alongX ? 2 : 3;
    int maximum = 0;
    int minimum = std::min(cluster.front()[i1], cluster.front()[i2]);
    for (const Segment& s : cluster) {
        const int larger = std::max(s[i1], s[i2]);
        const int smaller = std::min(s[i1], s[i2]);
        // Segments spanning 10..50 and then 5..80 give 70, not 75: the second raises the maximum,
        // so its 5 is skipped.
        if (larger > maximum) {
            maximum = larger;
        } else if (smaller < minimum) {
            minimum = smaller;
        }
    }
    return std::abs(maximum - minimum);
}

std::optional<std::pair<SegmentGroup, SegmentGroup>> edgePair(const SegmentGroup& group,
                                                              bool horizontal) {
    if (group.empty()) return std::nullopt;
    SegmentGroup n1, f1;
    splitByDistance(group, group.front(), n1, f1);
    if (f1.empty()) return std::nullopt;

    SegmentGroup n2, f2;
    splitByDistance(f1, f1.front(), n2, f2);
    // The first edge is the one holding the first reported segment, not necessarily the top or
    // left one.
    if (f2.empty()) return std::make_pair(std::move(n1), std::move(n2));

    // A third cluster: every remaining segment must lie on one more edge line;
    // the pair is then chosen by extent.
    for (const Segment& s : f2) {
        // The negated test also rejects a NaN distance.
        if (!(segmentDistance(s, f2.front()) < kNearDistance)) return std::nullopt;
    }
    const int e1 = clusterExtent(n1, horizontal);
    const int e2 = clusterExtent(n2, horizontal);
    const int e3 = clusterExtent(f2, horizontal);
    // The cluster with the smallest extent is dropped. Extents 100, 80, 90 fall through to the
    // last return, which keeps the first and third.
    if (e1 >= e3 && e2 >= e3) return std::make_pair(std::move(n1), std::move(n2));
    if (e1 < e2 || e3 < e2) return std::make_pair(std::move(n2), std::move(f2));
    return std::make_pair(std::move(n1), std::move(f2));
}

}  // namespace vellora::imgproc
