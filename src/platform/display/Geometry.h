/*
 * Value types for points, rectangles and transforms in double precision. Matrix covers the flat
 * case and Matrix3D the one with depth, with from2D leading from the first to the second. Both
 * chain through then, where the left operand is applied to a point first, so the order of calls
 * matters.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace platform::display {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Left and top edges inside, right and bottom edges outside.
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    // Rectangles that only touch count as disjoint: {0,0,10,10} and {10,0,5,5} give l = r = 10 and
    // so the result {10,0,0,0}.
    Rectangle intersection(const Rectangle& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    // The smallest rectangle holding both.
    Rectangle united(const Rectangle& o) const {
        // An empty rectangle still contributes its corner: {5,5,10,10} united with a default one
        // gives {0,0,15,15}, not the first rectangle.
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    bool operator==(const Rectangle& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// 2D affine matrix: [a c tx; b d ty].
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point transform(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    // this = this * m  (apply this first, then m) -- i.e. concat as in "append m"
    Matrix then(const Matrix& m) const {
        Matrix r;
        // The order shows in the offset: scaling by 2 and then moving by 10 leaves tx = 10, while
        // moving first and then scaling gives tx = 10 * 2 = 20.
        r.a = a * m.a + b * m.c;
        r.b = a * m.b + b * m.d;
        r.c = c * m.a + d * m.c;
        r.d = c * m.b + d * m.d;
        r.tx = tx * m.a + ty * m.c + m.tx;
        r.ty = tx * m.b + ty * m.d + m.ty;
        return r;
    }
    // The axis-aligned box around a rectangle after this transform.
    Rectangle transformRect(const Rectangle& r) const {
        // All four corners are needed, because a rotation, skew or negative scale can make any of
        // them the outermost.
        Point p[4] = {transform(r.x, r.y), transform(r.right(), r.y), transform(r.x, r.bottom()),
                      transform(r.right(), r.bottom())};
        double l = p[0].x, t = p[0].y, rt = p[0].x, b = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rt = std::max(rt, q.x);
            b = std::max(b, q.y);
        }
        return {l, t, rt - l, b - t};
    }
    Matrix inverted() const {
        double det = a * d - b * c;
        // Without an inverse, every point maps to (-tx, -ty). Only an exact zero is caught, so a
        // tiny determinant yields very large entries.
        if (det == 0) return Matrix{0, 0, 0, 0, -tx, -ty};
        Matrix r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        // The offset is undone through the inverted linear part. For a scale of 2 with tx = 10,
        // det is 4 and the new tx is -20 / 4 = -5, so x = 10 maps back to 10 * 0.5 - 5 = 0.
        r.tx = (c * ty - d * tx) / det;
        r.ty = (b * tx - a * ty) / det;
        return r;
    }
};

// Column-major 4x4 matrix for objects with depth or rotations about x and y.
struct Matrix3D {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix3D from2D(const Matrix& t) {
        Matrix3D r;
        r.m[0] = t.a; r.m[1] = t.b;
        r.m[4] = t.c; r.m[5] = t.d;
        r.m[12] = t.tx; r.m[13] = t.ty;
        return r;
    }
    // r = this applied first, then o.
    Matrix3D then(const Matrix3D& o) const {
        Matrix3D r;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                double s = 0;
                // An element sits at column * 4 + row, so this computes o times this, which
                // applies this first.
                for (int k = 0; k < 4; ++k) s += o.m[k * 4 + row] * m[col * 4 + k];
                r.m[col * 4 + row] = s;
            }
        return r;
    }
    void transform(double x, double y, double z, double& ox, double& oy, double& oz) const {
        // The fourth row is not evaluated and there is no perspective divide. The factories here
        // all leave that row at 0 0 0 1.
        ox = m[0] * x + m[4] * y + m[8] * z + m[12];
        oy = m[1] * x + m[5] * y + m[9] * z + m[13];
        oz = m[2] * x + m[6] * y + m[10] * z + m[14];
    }
    static Matrix3D translation(double x, double y, double z) {
        Matrix3D r;
        r.m[12] = x; r.m[13] = y; r.m[14] = z;
        return r;
    }
    static Matrix3D scale(double sx, double sy, double sz) {
        Matrix3D r;
        r.m[0] = sx; r.m[5] = sy; r.m[10] = sz;
        return r;
    }
    static Matrix3D rotationX(double rad) {
        Matrix3D r;
        double c = std::cos(rad), s = std::sin(rad);
        // A positive angle turns +y towards +z.
        r.m[5] = c; r.m[6] = s; r.m[9] = -s; r.m[10] = c;
        return r;
    }
    static Matrix3D rotationY(double rad) {
        Matrix3D r;
        double c = std::cos(rad), s = std::sin(rad);
        // A positive angle turns +z towards +x.
        r.m[0] = c; r.m[2] = -s; r.m[8] = s; r.m[10] = c;
        return r;
    }
    static Matrix3D rotationZ(double rad) {
        Matrix3D r;
        double c = std::cos(rad), s = std::sin(rad);
        r.m[0] = c; r.m[1] = s; r.m[4] = -s; r.m[5] = c;
        return r;
    }
};

} // namespace platform::display
