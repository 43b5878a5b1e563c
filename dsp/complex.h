// Complex numbers of the transforms and spectra: two doubles, passed and returned by value.
// Plain value type; safe on any thread.
#pragma once

#include <cmath>

struct CComplex {
    double re = 0.0;
    double im = 0.0;

    CComplex Assign(CComplex b) {
        *this = b;
        return *this;
    }
    CComplex AddAssign(CComplex b);
    CComplex DivideAssignReal(double r);
};

inline CComplex ComplexMultiply(CComplex a, CComplex b) {
    return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
}
inline CComplex ComplexMultiplyReal(CComplex a, double r) {
    return {a.re * r, a.im * r};
}
// No scaling against overflow: a zero divisor gives infinities or NaN, as IEEE arithmetic does.
inline CComplex ComplexDivide(CComplex a, CComplex b) {
    const double d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
inline CComplex ComplexDivideReal(CComplex a, double r) {
    return {a.re / r, a.im / r};
}
inline CComplex ComplexAdd(CComplex a, CComplex b) {
    return {a.re + b.re, a.im + b.im};
}
inline CComplex ComplexConjugate(CComplex a) {
    return {a.re, -a.im};
}
inline double ComplexNorm(CComplex a) {
    return a.re * a.re + a.im * a.im;
}
inline double ComplexAbs(CComplex a) {
    return std::sqrt(a.re * a.re + a.im * a.im);
}
inline double ComplexArg(CComplex a) {
    return std::atan2(a.im, a.re);
}

inline CComplex CComplex::AddAssign(CComplex b) {
    *this = ComplexAdd(*this, b);
    return *this;
}
inline CComplex CComplex::DivideAssignReal(double r) {
    *this = ComplexDivideReal(*this, r);
    return *this;
}
