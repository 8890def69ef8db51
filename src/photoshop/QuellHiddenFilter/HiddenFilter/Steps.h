#pragma once

#include <cstdint>

#include "FilterComponent.h"

class cPhotoshopPluginHost;

// A pipeline stage that knows the filter's host wrapper.
class cControllComponent : public KERNEL::cPipe {
public:
    explicit cControllComponent(cPhotoshopPluginHost* host) : host_(host) {}

protected:
    cPhotoshopPluginHost* host_;
};

// A processing step: what it does is chosen by its kind; kind 0 is off.
// Settings and kind are the step's script parameters, in that order.
class cStepComponent : public cControllComponent {
public:
    cStepComponent(cPhotoshopPluginHost* host, int32_t kind, int32_t* settings, int32_t count, int32_t margin)
        : cControllComponent(host), kind_(kind), settings_(settings), count_(count), margin_(margin)
    {
    }

    void DeclareParameters(KERNEL::__cFilterComponent__* node) override;
    void GetMargin(int32_t& x, int32_t& y) override { x = y = margin_; }
    void OnEvaluated() override {}
    bool IsEnabled() override { return kind_ != 0; }
    // Whether the step's kind dithers with the kernel's random numbers, one
    // sequence drawn pixel by pixel, tile after tile: its tiles cannot run
    // side by side.
    virtual bool DrawsRandomNumbers() const { return false; }

    int32_t Kind() const { return kind_; }
    // Setting n, counted from 1.
    int32_t Setting(int32_t n) const { return settings_[n - 1]; }
    void SetSetting(int32_t n, int32_t value) { settings_[n - 1] = value; }
    void SetKind(int32_t kind) { kind_ = kind; }

    // The noise-reduction routines: channel 0 only, channels 1 and 2 copied
    // from the input. Details carry an offset of 32000 (no detail).
    // smooth.0 := the 3 x 3 mean of level.0 with taps a apart; level.0 := its detail.
    static void SplitDetail(int32_t a, KERNEL::cPixelBlock* level, KERNEL::cPixelBlock* smooth);
    static void WaveletDenoise5(int32_t t1, int32_t t2, int32_t t3, int32_t t4, int32_t t5, int32_t show,
                                KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output);
    static void WaveletDenoise3(int32_t t1, int32_t t2, int32_t t3, int32_t show, KERNEL::cPixelBlock* input,
                                KERNEL::cPixelBlock* output);
    static void SoftenFlatAreas(KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output, int32_t maskRadius,
                                int32_t maskSpread, int32_t maskRank, int32_t blurRadius, int32_t rankRadius,
                                int32_t rankOffset, int32_t rankThreshold, int32_t budget, int32_t show);
    // A denoiser's strength as its threshold scale uses it.
    static int32_t RemapStrength(int32_t t);
    // A detail (with its offset) shrunk toward 0 by k; 0 within k.
    static int32_t SoftThreshold(int32_t q, int32_t k);

protected:
    int32_t kind_;
    int32_t* settings_;
    int32_t count_;
    int32_t margin_;

private:
    static void WaveletDenoise(int32_t levels, const int32_t* strengths, int32_t show, KERNEL::cPixelBlock* input,
                               KERNEL::cPixelBlock* output);
};

// Colour noise (a change-limited median of the two colour channels) and block artefacts.
class cStep1 : public cStepComponent {
public:
    cStep1(cPhotoshopPluginHost* host, int32_t kind) : cStepComponent(host, kind, s_, 6, 10) {}
    void Process(KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output) override;

private:
    // The luminance's 8 x 8 block edges smoothed, then small details lifted.
    void SmoothBlockEdges(KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output, int32_t strength);

    int32_t s_[6] = {4, 5, 75, 100, 4, 0};
};

// Luminance noise.
class cStep2 : public cStepComponent {
public:
    cStep2(cPhotoshopPluginHost* host, int32_t kind) : cStepComponent(host, kind, s_, 16, 20) {}
    void GetMargin(int32_t& x, int32_t& y) override { x = y = kind_ == 108 ? 30 : 20; }
    void Process(KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output) override;

private:
    void ImpulseSmoothing(KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output);
    void EdgeGuidedMedian(KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output);
    void ColourProtectedDenoise(KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output);

    int32_t s_[16] = {55, 70, 1, 8, 2, 5, 50, 15, 70, 0, 100, 100, 40, 50, 70, 0};
};

// Tone and colour after the return to RGB.
class cStep3 : public cStepComponent {
public:
    cStep3(cPhotoshopPluginHost* host, int32_t kind) : cStepComponent(host, kind, s_, 18, 0) {}
    void Process(KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output) override;
    bool DrawsRandomNumbers() const override { return kind_ == 5; }

private:
    int32_t s_[18] = {20, 100, 100, 100, 100, 220, 180, 40, 100, 100, 220, 180, 40, 0, 50, 50, 50, 50};
};

// Levels, contrast and colour casts after the return to RGB.
class cStep4 : public cStepComponent {
public:
    cStep4(cPhotoshopPluginHost* host, int32_t kind) : cStepComponent(host, kind, s_, 14, 0) {}
    void Process(KERNEL::cPixelBlock* input, KERNEL::cPixelBlock* output) override;
    bool DrawsRandomNumbers() const override { return kind_ == 4 || kind_ == 5; }

private:
    int32_t s_[14] = {0, 0, 0, 0, 0, 0, 0, 0, 100, 50, 50, 0, 50, 50};
};
