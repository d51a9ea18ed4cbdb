/*
 * Turns polygons and circles into a flat list of solid triangles as they are drawn, then measures,
 * hit-tests and renders from that list alone. Drawing appends to two parallel lists, three points
 * per triangle in one and one fill per triangle in the other, and the code relies on them staying
 * in step. A fill is taken at the moment of drawing, so changing it later leaves earlier shapes as
 * they are.
 */
#include "platform/display/Canvas.h"
#include "platform/render/RenderContext.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::display {

namespace {
double cross(const Point& a, const Point& b, const Point& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
} // namespace

// Bits above the low 24 are dropped, so 0xFF112233 is stored as 0x112233.
void Canvas::beginFill(uint32_t color, double alpha) { fill_ = {color & 0xFFFFFF, std::clamp(alpha, 0.0, 1.0)}; }

void Canvas::endFill() { fill_ = Fill{}; }

// Both lists must be emptied together; the current fill stays in force for what is drawn next.
void Canvas::clear() {
    triangles_.clear();
    fills_.clear();
}

void Canvas::drawPolygon(const std::vector<Point>& points) {
    // One polygon can give several triangles or none, so the growth of the list tells how many
    // fills to add: 6 new points mean 2 fills.
    size_t before = triangles_.size();
    triangulate(points, triangles_);
    fills_.insert(fills_.end(), (triangles_.size() - before) / 3, fill_);
}

void Canvas::drawCircle(double x, double y, double radius) {
    // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
    if (!(radius > 0)) return;
    // Sides about 4 units long: a chord then strays less than a tenth of a unit from the circle
    // up to radius 20 and stays within a pixel far beyond the sizes on screen.
    int n = std::clamp(int(std::ceil(2 * M_PI * radius / 4)), 16, 256);
    std::vector<Point> p;
    p.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        p.push_back({x + radius * std::cos(a), y + radius * std::sin(a)});
    }
    drawPolygon(p);
}

void Canvas::triangulate(const std::vector<Point>& polygon, std::vector<Point>& out) {
    // Drop repeated points (also the last one when it closes the ring) and non-finite ones.
    std::vector<Point> p;
    p.reserve(polygon.size());
    for (const Point& q : polygon) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) continue;
        if (!p.empty() && p.back() == q) continue;
        p.push_back(q);
    }
    while (p.size() > 1 && p.front() == p.back()) p.pop_back();
    if (p.size() < 3) return;

    // The sum becomes twice the signed area; its sign gives the winding, and multiplying by that
    // sign lets the corner tests below treat both directions alike.
    double l = std::numeric_limits<double>::max(), t = l, r = -l, b = -l, area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        l = std::min(l, p[i].x); r = std::max(r, p[i].x);
        t = std::min(t, p[i].y); b = std::max(b, p[i].y);
        const Point& n = p[(i + 1) % p.size()];
        area += p[i].x * n.y - n.x * p[i].y;
    }
    double size = std::max(r - l, b - t);
    // The tolerance grows with the square of the size because cross products are areas: a shape 10
    // units across gets 1e-10.
    double eps = 1e-12 * size * size;
    if (std::fabs(area) <= eps) return;
    double sign = area > 0 ? 1 : -1;

    std::vector<size_t> v(p.size());
    for (size_t i = 0; i < v.size(); ++i) v[i] = i;
    auto emit = [&](const Point& a, const Point& bb, const Point& c) { out.insert(out.end(), {a, bb, c}); };

    // Each round removes one corner. For the square (0,0), (10,0), (10,10), (0,10) the first
    // corner has k = 100 and the opposite point lies outside, so (0,10), (0,0), (10,0) is emitted
    // and the remaining three points form the second triangle.
    while (v.size() > 3) {
        bool cut = false;
        for (size_t i = 0; i < v.size() && !cut; ++i) {
            const Point& a = p[v[(i + v.size() - 1) % v.size()]];
            const Point& c0 = p[v[i]];
            const Point& c = p[v[(i + 1) % v.size()]];
            double k = cross(a, c0, c) * sign;
            if (k < -eps) continue; // reflex corner
            if (k <= eps) {
                // No area here (a spike or a straight run): the corner goes, nothing is drawn.
                v.erase(v.begin() + long(i));
                cut = true;
                break;
            }
            bool inside = false;
            for (size_t j = 0; j < v.size() && !inside; ++j) {
                const Point& q = p[v[j]];
                // Compared by position, not index, so another vertex lying on a corner of the ear
                // does not block it.
                if (q == a || q == c0 || q == c) continue;
                inside = cross(a, c0, q) * sign >= -eps && cross(c0, c, q) * sign >= -eps &&
                         cross(c, a, q) * sign >= -eps;
            }
            if (inside) continue;
            emit(a, c0, c);
            v.erase(v.begin() + long(i));
            cut = true;
        }
        // A full pass without a cut would repeat unchanged for ever, so the loop has to end here.
        if (!cut) {
            // Not a simple polygon: fill what is left as a fan rather than dropping it.
            for (size_t i = 1; i + 1 < v.size(); ++i) emit(p[v[0]], p[v[i]], p[v[i + 1]]);
            return;
        }
    }
    if (std::fabs(cross(p[v[0]], p[v[1]], p[v[2]])) > eps) emit(p[v[0]], p[v[1]], p[v[2]]);
}

Rectangle Canvas::getBounds(const DisplayObject* target) {
    if (triangles_.empty()) return DisplayObject::getBounds(target);
    Matrix m = getTransformationMatrix(target);
    double l = std::numeric_limits<double>::max(), t = l, r = -l, b = -l;
    for (const Point& q : triangles_) {
        Point g = m.transform(q.x, q.y);
        l = std::min(l, g.x); r = std::max(r, g.x);
        t = std::min(t, g.y); b = std::max(b, g.y);
    }
    return {l, t, r - l, b - t};
}

DisplayObject* Canvas::hitTest(Point local, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) return nullptr;
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const Point &a = triangles_[i], &b = triangles_[i + 1], &c = triangles_[i + 2];
        double d1 = cross(a, b, local), d2 = cross(b, c, local), d3 = cross(c, a, local);
        // Mixed signs mean the point is outside. Zeros count for neither side, so edges are hits,
        // and either winding works.
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return this;
    }
    return nullptr;
}

void Canvas::render(render::RenderContext& ctx, double parentAlpha) {
    if (triangles_.empty()) return;
    std::vector<render::RenderContext::Vertex> v;
    v.reserve(triangles_.size());
    for (size_t i = 0; i < triangles_.size(); ++i) {
        // Points i, i + 1 and i + 2 of a triangle share one fill, hence the division by 3.
        const Fill& f = fills_[i / 3];
        render::RenderContext::Vertex x;
        x.x = triangles_[i].x;
        x.y = triangles_[i].y;
        x.color = f.color;
        x.alpha = f.alpha;
        v.push_back(x);
    }
    ctx.drawTriangles(v, nullptr, parentAlpha * alpha(), blendMode());
}

} // namespace platform::display
