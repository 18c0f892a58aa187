// Synthesises every sound effect and music loop of the game as 44.1 kHz 16-bit WAV files.
//
//   orbalune_sound_synth <out-dir>
//
// Everything is made from oscillators, filtered noise and envelopes with a fixed-seed noise
// source, so the output is the same bytes on every build. Effects are mono, levelled to -18 dBFS
// RMS with peaks below -1 dBFS; music is stereo, peaks at -9 dBFS so it sits under the effects,
// and loops without a seam: notes and echoes that ring past the end wrap around to the start.
// sounds.txt lists each file with its length, peak and loudness.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

// Fixed-seed noise: the same sequence on every platform.
class Noise {
public:
    // The state of this generator must not be zero, or it would give zeros for good; the + 1 keeps
    // it off zero even for seed 0.
    explicit Noise(std::uint64_t seed) : state_(seed * 2654435761u + 1) {}
    double Next() {  // -1 .. 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // Dropping 11 bits leaves 53, which a double holds exactly. Dividing by 2^52 gives 0 up to
        // just under 2, so the result includes -1 but stays below 1.
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }
    // Gives 0 up to just under 1. It uses up one step of the sequence, so an added or removed call
    // changes all the noise after it.
    double Unit() { return (Next() + 1.0) * 0.5; }

private:
    std::uint64_t state_;
};

// Chamberlin state-variable filter: low, band and high pass from one structure.
struct Svf {
    // Both values carry over from sample to sample, so each sound needs a filter of its own, and
    // its samples must be fed in order.
    double low = 0;
    double band = 0;
    double Process(double in, double cutoff, double q, int mode) {
        // The cutoff is held at 44100 / 6 = 7350 Hz, where f reaches 2 * sin(pi / 6) = 1, because
        // this filter becomes unstable at high cutoffs. Callers that ask for 9000 Hz therefore get
        // 7350.
        const double f = 2.0 * std::sin(std::numbers::pi * std::min(cutoff, kRate / 6.0) / kRate);
        const double damp = 1.0 / std::max(q, 0.5);
        // The order matters: low moves on with the previous band, high is taken from the new low,
        // and band is then updated from high.
        low += f * band;
        const double high = in - low - damp * band;
        band += f * high;
        return mode == 0 ? low : (mode == 1 ? band : high);
    }
};

// Fractions are cut off: 0.0005 s is 22.05 samples and gives 22.
int Samples(double seconds) {
    return static_cast<int>(seconds * kRate);
}

double Time(int i) {
    return static_cast<double>(i) / kRate;
}

// Attack-decay envelope: linear rise, exponential fall.
double Env(double t, double attack, double decay) {
    // The envelope peaks at 1 when t equals attack, then falls to about 0.37 after each further
    // decay seconds. With attack 0.001 and decay 0.04, it is at 0.37 at t = 0.041.
    if (t < 0) {
        return 0;
    }
    if (t < attack) {
        return t / attack;
    }
    return std::exp(-(t - attack) / decay);
}

// Note 69 is 440 Hz and 12 notes double the frequency, so 81 gives 880.
double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A sine whose pitch glides exponentially from f0 to f1 over glide seconds.
void AddSweep(Buffer& b, double start, double len, double f0, double f1, double glide, double gain,
              double attack, double decay) {
    // The phase is summed sample by sample because the frequency keeps changing; taking sin(2 * pi
    // * f * t) with a moving f would give the wrong pitch.
    double phase = 0;
    const int s0 = Samples(start);
    for (int i = 0; i < Samples(len); ++i) {
        const double t = Time(i);
        // Once glide seconds have passed, the pitch stays at f1. Callers that want a steady tone
        // pass the same value for f0 and f1.
        const double k = std::min(t / glide, 1.0);
        // Equal times give equal musical intervals: a glide from 420 to 180 Hz passes about 275 Hz
        // halfway, not 300. Both frequencies must be above zero.
        const double f = f0 * std::pow(f1 / f0, k);
        phase += kTwoPi * f / kRate;
        const std::size_t at = static_cast<std::size_t>(s0 + i);
        // Whatever lies past the end of the buffer is dropped, so a tail may be longer than the
        // room left. The last note of FailSting would end at 1.46 s in a buffer of 1.4 s.
        if (at < b.size()) {
            b[at] += gain * std::sin(phase) * Env(t, attack, decay);
        }
    }
}

// A two-operator FM bell: bright strike, mellow ring.
void AddBell(Buffer& b, double start, double len, double freq, double gain, double decay,
             double ratio = 3.5, double index = 2.0) {
    const int s0 = Samples(start);
    for (int i = 0; i < Samples(len); ++i) {
        const double t = Time(i);
        const double env = Env(t, 0.002, decay);
        // The modulation dies away at 0.4 of the loudness decay, so the overtones fade first and
        // leave an almost pure tone. ratio sets where the overtones lie, index how strong they
        // are.
        const double mod =
            index * std::exp(-t / (decay * 0.4)) * std::sin(kTwoPi * freq * ratio * t);
        const std::size_t at = static_cast<std::size_t>(s0 + i);
        if (at < b.size()) {
            b[at] += gain * env * std::sin(kTwoPi * freq * t + mod);
        }
    }
}

// Filtered noise with an envelope; the cutoff may glide.
void AddNoise(Buffer& b, Noise& noise, double start, double len, double cut0, double cut1, double q,
              int mode, double gain, double attack, double decay) {
    // The filter starts fresh on each call, while the noise goes on from where the caller's
    // generator stands. The order of calls that share one Noise is therefore part of the sound.
    Svf svf;
    const int s0 = Samples(start);
    const int n = Samples(len);
    for (int i = 0; i < n; ++i) {
        const double t = Time(i);
        const double cut = cut0 * std::pow(cut1 / cut0, static_cast<double>(i) / n);
        // Noise is drawn even for samples past the end of the buffer, so the number of draws
        // depends on len alone.
        const double v = svf.Process(noise.Next(), cut, q, mode);
        const std::size_t at = static_cast<std::size_t>(s0 + i);
        if (at < b.size()) {
            b[at] += gain * v * Env(t, attack, decay);
        }
    }
}

// Effects are levelled by loudness (RMS) so that a thin crackle and a full beep sound equally
// strong, with the peak held below -1 dBFS.
void Level(Buffer& b, double rmsDb, double peakCapDb) {
    double peak = 0;
    double sum = 0;
    for (double v : b) {
        peak = std::max(peak, std::abs(v));
        sum += v * v;
    }
    // A silent or empty buffer is left alone, which also avoids dividing by zero below.
    if (peak <= 0) {
        return;
    }
    const double rms = std::sqrt(sum / static_cast<double>(b.size()));
    // The smaller gain wins. With an RMS of 0.1 and a peak of 1.0, loudness asks for 0.126 / 0.1 =
    // 1.26 but the peak cap allows 0.89, so the effect ends up quieter than the target.
    const double gain =
        std::min(std::pow(10.0, rmsDb / 20.0) / rms, std::pow(10.0, peakCapDb / 20.0) / peak);
    for (double& v : b) {
        v *= gain;
    }
}

// Short fades so that no effect starts or stops with a click.
void Fade(Buffer& b, double in = 0.002, double out = 0.01) {
    // A buffer shorter than the fade is faded over its whole length. The defaults come to 88
    // samples at the start and 441 at the end.
    const int ni = std::min<int>(Samples(in), static_cast<int>(b.size()));
    const int no = std::min<int>(Samples(out), static_cast<int>(b.size()));
    for (int i = 0; i < ni; ++i) {
        b[static_cast<std::size_t>(i)] *= static_cast<double>(i) / ni;
    }
    for (int i = 0; i < no; ++i) {
        // Counts back from the end, so that the very last sample becomes zero.
        b[b.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<double>(i) / no;
    }
}

// One line of sounds.txt. Levels are in dB relative to full scale and are measured on the samples
// as clamped for writing.
struct Summary {
    std::string name;
    int channels;
    std::size_t frames;
    double peakDb;
    double rmsDb;
};

// Interleaves the channels into 16-bit PCM and fills in the summary on the way. It needs at least
// one channel, and all must be as long as the first.
bool WriteWav(const std::filesystem::path& path, const std::vector<const Buffer*>& channels,
              Summary& summary) {
    const std::size_t frames = channels[0]->size();
    const auto nch = static_cast<std::uint16_t>(channels.size());
    std::vector<std::int16_t> pcm(frames * nch);
    double peak = 0;
    double sum = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < nch; ++c) {
            // Without the clamp, a value beyond full scale would not fit into 16 bits.
            const double v = std::clamp((*channels[c])[i], -1.0, 1.0);
            peak = std::max(peak, std::abs(v));
            sum += v * v;
            // Scaling by 32767 lets +1 and -1 both fit: 1.0 becomes 32767 and -1.0 becomes -32767.
            pcm[i * nch + c] = static_cast<std::int16_t>(std::lround(v * 32767.0));
        }
    }
    std::ofstream out(path, std::ios::binary);
    // WAV fields are little-endian and these helpers write the bytes as they lie in memory, so the
    // tool counts on a little-endian machine. The same goes for the samples.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the head of
    // the data chunk, and the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format chunk has 16 bytes: type 1 for plain PCM, channels, sample rate, bytes per
    // second, bytes per frame and bits per sample. Stereo gives 176400 bytes per second and 4 per
    // frame.
    u32(16);
    u16(1);
    u16(nch);
    u32(kRate);
    u32(kRate * nch * 2u);
    u16(static_cast<std::uint16_t>(nch * 2));
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(bytes));
    const double rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(pcm.size(), 1)));
    // Silence has no finite level in dB, so -200 stands in for it; the check at the end of main
    // then catches it.
    summary = {path.stem().string(), nch, frames, peak > 0 ? 20.0 * std::log10(peak) : -200.0,
               rms > 0 ? 20.0 * std::log10(rms) : -200.0};
    return static_cast<bool>(out);
}

// ---------------------------------------------------------------------------------------------
// Effects

Buffer Pop(int ring) {
    // Rings climb the major pentatonic, so a long pop sequence rises like a scale.
    static constexpr int kSteps[8] = {0, 2, 4, 7, 9, 12, 14, 16};
    Buffer b(Samples(0.16));
    // ring must be 0 to 7. Ring 0 sounds at about 587 Hz and ring 5, 12 notes higher, at twice
    // that. The sweep starts at 1.9 times the note and drops onto it within 25 ms.
    const double f = MidiHz(74 + kSteps[ring]);
    AddSweep(b, 0, 0.16, f * 1.9, f, 0.025, 1.0, 0.002, 0.045);
    AddSweep(b, 0, 0.08, f * 3.0, f * 2.0, 0.02, 0.18, 0.001, 0.02);
    Noise n(100 + ring);
    AddNoise(b, n, 0, 0.02, 6000, 3000, 1.0, 1, 0.25, 0.0005, 0.004);
    return b;
}

// A tone that falls from 420 to 180 Hz in 50 ms, with a short burst of low-passed noise for the
// contact. main saves it as "bubble".
Buffer Attach() {
    Buffer b(Samples(0.14));
    AddSweep(b, 0, 0.14, 420, 180, 0.05, 1.0, 0.001, 0.04);
    Noise n(2);
    AddNoise(b, n, 0, 0.03, 2500, 900, 1.2, 0, 0.6, 0.001, 0.008);
    return b;
}

Buffer Whoosh(std::uint64_t seed, double len, double c0, double c1, double peakAt) {
    Buffer b(Samples(len));
    Noise n(seed);
    Svf svf;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        const double k = t / len;
        const double cut = c0 * std::pow(c1 / c0, k);
        // Rises with the square of time up to peakAt, then falls off at a rate tied to the length.
        // In Scroll the level is 0.25 at 0.06 s, 1 at 0.12 s and about 0.37 at 0.195 s.
        const double env =
            t < peakAt ? std::pow(t / peakAt, 2.0) : std::exp(-(t - peakAt) / (len * 0.25));
        // Assigns rather than adds, so further layers have to be added after Whoosh returns, as
        // Shoot and Curtain do.
        b[i] = svf.Process(n.Next(), cut, 2.5, 1) * env;
    }
    return b;
}

Buffer Shoot() {
    Buffer b = Whoosh(3, 0.22, 900, 3200, 0.05);
    AddSweep(b, 0, 0.1, 300, 600, 0.08, 0.25, 0.003, 0.04);
    return b;
}

Buffer Scroll() {
    return Whoosh(4, 0.3, 400, 1800, 0.12);
}

Buffer Swap() {
    Buffer b(Samples(0.26));
    Noise n(5);
    AddNoise(b, n, 0, 0.015, 5000, 5000, 2.0, 1, 1.0, 0.0003, 0.003);  // click
    // whirr: a fast-wobbling tone rising then settling
    double phase = 0;
    for (int i = Samples(0.02); i < Samples(0.26); ++i) {
        const double t = Time(i) - 0.02;
        // The centre climbs from 500 to 1000 Hz in 0.12 s and stays there, while a 38 Hz wobble
        // moves it up and down by 60 Hz.
        const double f = 500 + 500 * std::min(t / 0.12, 1.0) + 60 * std::sin(kTwoPi * 38 * t);
        phase += kTwoPi * f / kRate;
        b[static_cast<std::size_t>(i)] += 0.35 * std::sin(phase) * Env(t, 0.02, 0.06);
    }
    // Goes on with the same noise generator, so the second click is not an exact copy of the
    // first.
    AddNoise(b, n, 0.2, 0.015, 4000, 4000, 2.0, 1, 0.6, 0.0003, 0.003);  // second click
    return b;
}

Buffer Click() {
    Buffer b(Samples(0.06));
    AddSweep(b, 0, 0.06, 1800, 1200, 0.01, 0.8, 0.0005, 0.012);
    Noise n(6);
    AddNoise(b, n, 0, 0.01, 7000, 7000, 1.5, 2, 0.5, 0.0002, 0.002);
    return b;
}

// index must be 0 to 2. A second bell an octave higher, quieter and shorter, brightens the strike.
Buffer Star(int index) {
    static constexpr double kNotes[3] = {84, 88, 91};  // C, E, G: three rising chimes
    Buffer b(Samples(0.9));
    AddBell(b, 0, 0.9, MidiHz(kNotes[index]), 1.0, 0.3, 2.0, 1.5);
    AddBell(b, 0, 0.9, MidiHz(kNotes[index] + 12), 0.3, 0.15, 3.0, 1.0);
    return b;
}

// Four bells, 50 ms and three semitones apart: notes 86, 89, 92 and 95. Each rings on under the
// next.
Buffer StarGet() {
    Buffer b(Samples(0.7));
    for (int k = 0; k < 4; ++k) {
        AddBell(b, k * 0.05, 0.5, MidiHz(86 + k * 3), 0.5, 0.16, 2.0, 1.2);
    }
    return b;
}

// Two quick bells, the second seven semitones higher, louder and longer, so the ear hears a rising
// pair.
Buffer Coin() {
    Buffer b(Samples(0.45));
    AddBell(b, 0, 0.45, MidiHz(88), 0.7, 0.06, 4.0, 1.0);
    AddBell(b, 0.07, 0.38, MidiHz(95), 0.9, 0.14, 4.0, 1.0);
    return b;
}

Buffer Get() {
    Buffer b(Samples(0.8));
    static constexpr int kUp[5] = {72, 76, 79, 84, 88};
    for (int k = 0; k < 5; ++k) {
        AddBell(b, k * 0.06, 0.5, MidiHz(kUp[k]), 0.6, 0.2, 2.0, 1.0);
    }
    Noise n(7);
    AddNoise(b, n, 0.1, 0.6, 6000, 9000, 1.0, 2, 0.12, 0.1, 0.2);
    return b;
}

Buffer Chain() {
    // Inharmonic partials of a small steel link, struck twice.
    Buffer b(Samples(0.35));
    static constexpr double kPartials[4] = {1.0, 2.76, 5.4, 8.9};
    for (int hit = 0; hit < 2; ++hit) {
        const double t0 = hit * 0.06;
        for (int p = 0; p < 4; ++p) {
            // Start and end pitch are equal, so nothing glides. Higher partials are weaker and
            // shorter: in the first hit the fourth has gain 0.2 and decay 0.036. The second hit is
            // 6 percent higher and softer.
            AddSweep(b, t0, 0.3, 1250 * kPartials[p] * (hit ? 1.06 : 1.0),
                     1250 * kPartials[p] * (hit ? 1.06 : 1.0), 1, (hit ? 0.5 : 0.8) / (p + 1),
                     0.0005, 0.09 / (1 + p * 0.5));
        }
    }
    return b;
}

Buffer Ice() {
    Buffer b(Samples(0.4));
    Noise n(8);
    AddNoise(b, n, 0, 0.05, 9000, 4000, 1.0, 2, 1.0, 0.0003, 0.012);  // crack
    AddNoise(b, n, 0.018, 0.04, 7000, 3000, 1.0, 2, 0.6, 0.0003, 0.01);
    for (int k = 0; k < 6; ++k) {  // glassy tinkles
        // Multiples of 1.618 taken modulo 1 scatter the pitches without drawing noise: 2600 Hz for
        // k = 0, then about 3898 and 3096.
        AddBell(b, 0.01 + k * 0.035, 0.3, 2600 + 700 * std::fmod(k * 1.618, 1.0) * 3, 0.22, 0.07,
                1.41, 0.8);
    }
    return b;
}

Buffer Glue() {
    // A wet squish: low band-passed noise whose centre wobbles down.
    Buffer b(Samples(0.32));
    Noise n(9);
    Svf svf;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // The cutoff starts at 1200 Hz and settles at 300. The 22 Hz wobble is multiplied by the
        // same decaying term, so it dies out along with the fall.
        const double cut = 300 + 900 * std::exp(-t / 0.08) * (1 + 0.5 * std::sin(kTwoPi * 22 * t));
        b[i] = svf.Process(n.Next(), cut, 6.0, 1) * Env(t, 0.01, 0.08);
    }
    AddSweep(b, 0.02, 0.2, 260, 120, 0.15, 0.3, 0.01, 0.05);
    return b;
}

Buffer Cloud() {
    Buffer b(Samples(0.45));
    Noise n(10);
    AddNoise(b, n, 0, 0.45, 1800, 500, 0.8, 0, 1.0, 0.02, 0.1);
    return b;
}

Buffer BlackHole() {
    // A falling whoosh that spirals down.
    Buffer b(Samples(0.8));
    Noise n(11);
    Svf svf;
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        const double k = t / 0.8;
        // The centre falls from 2400 to 120 Hz over the whole effect and swings by 30 percent nine
        // times a second.
        const double cut =
            2400 * std::pow(120.0 / 2400.0, k) * (1 + 0.3 * std::sin(kTwoPi * 9 * t));
        // Half a sine wave, finished when k reaches 1 / 1.3, at about 0.615 s; the clamp keeps the
        // rest silent instead of letting the wave turn negative.
        const double env = std::sin(std::numbers::pi * std::min(k * 1.3, 1.0));
        // The tone under the noise falls from 500 to 60 Hz.
        phase += kTwoPi * (500 * std::pow(0.12, k)) / kRate;
        b[i] = (svf.Process(n.Next(), cut, 4.0, 1) + 0.3 * std::sin(phase)) * env;
    }
    return b;
}

Buffer Error() {
    Buffer b(Samples(0.36));
    for (int k = 0; k < 2; ++k) {
        // Two beeps of 0.13 s start at 0 and 0.17 s. The second ends at 0.30 s, well inside the
        // 0.36 s buffer, so the writes below need no bounds check.
        const int s0 = Samples(k * 0.17);
        for (int i = 0; i < Samples(0.13); ++i) {
            const double t = Time(i);
            // Ramps up in 5 ms and down to zero over the last 20 ms, so that each beep starts and
            // stops without a click.
            const double env = std::min(t / 0.005, 1.0) * std::min((0.13 - t) / 0.02, 1.0);
            const double v = std::sin(kTwoPi * 196 * t) + 0.3 * std::sin(kTwoPi * 392 * t) +
                             0.15 * std::sin(kTwoPi * 588 * t);
            b[static_cast<std::size_t>(s0 + i)] += v * env;
        }
    }
    return b;
}

// Three layers: a sine falling from 140 to 38 Hz for the weight, low-passed noise that darkens as
// it fades, and a very short high-passed crack at the start.
Buffer BombThump() {
    Buffer b(Samples(0.9));
    AddSweep(b, 0, 0.9, 140, 38, 0.25, 1.0, 0.002, 0.22);
    Noise n(12);
    AddNoise(b, n, 0, 0.8, 3000, 200, 0.7, 0, 0.9, 0.002, 0.16);
    AddNoise(b, n, 0, 0.05, 8000, 2000, 1.0, 2, 0.3, 0.0005, 0.01);
    return b;
}

Buffer RainbowShimmer() {
    Buffer b(Samples(1.1));
    static constexpr int kNotes[10] = {79, 81, 84, 86, 88, 91, 93, 96, 98, 100};
    for (int k = 0; k < 10; ++k) {
        // Ten bells, 45 ms apart. The last starts at 0.405 s and ends at 1.055 s, so it still fits
        // the buffer.
        AddBell(b, k * 0.045, 0.65, MidiHz(kNotes[k]), 0.45, 0.22, 1.5, 0.8);
    }
    Noise n(13);
    AddNoise(b, n, 0, 1.0, 5000, 11000, 1.0, 2, 0.1, 0.2, 0.3);
    return b;
}

Buffer LightningZap() {
    Buffer b(Samples(0.7));
    Noise n(14);
    // crackle: noise gated by random bursts
    Svf svf;
    double gate = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // A new gate level is drawn every 300 samples, about 6.8 ms: fully open in 55 percent of
        // the draws, otherwise at 0.2. The draw comes from the same sequence as the noise itself.
        if (i % 300 == 0) {
            gate = n.Unit() > 0.45 ? 1.0 : 0.2;
        }
        b[i] = svf.Process(n.Next(), 4000, 1.0, 2) * gate * Env(t, 0.002, 0.18);
    }
    // electric buzz: a square-ish tone falling in pitch
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // The base pitch starts at 220 Hz and halves every 0.5 s, with a 50 Hz wobble of 30 Hz
        // either way.
        phase += kTwoPi * (220 * std::pow(0.5, t / 0.5) + 30 * std::sin(kTwoPi * 50 * t)) / kRate;
        // tanh flattens the tops of the amplified sine, which gives it the harsh edge of a square
        // wave without hard corners.
        b[i] += 0.35 * std::tanh(4 * std::sin(phase)) * Env(t, 0.005, 0.15);
    }
    return b;
}

Buffer LaserBeam() {
    Buffer b(Samples(0.8));
    double p1 = 0;
    double p2 = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // Climbs three octaves, from 300 to 2400 Hz, in half a second and then holds.
        const double f = 300 * std::pow(8.0, std::min(t / 0.5, 1.0));
        p1 += kTwoPi * f / kRate;
        // Runs 0.7 percent fast, so the second harmonic drifts against the other two and the beam
        // shimmers.
        p2 += kTwoPi * f * 1.007 / kRate;
        // Rises in 30 ms, holds until 0.45 s, then fades with a time constant of 80 ms.
        const double env = std::min(t / 0.03, 1.0) * std::exp(-std::max(t - 0.45, 0.0) / 0.08);
        b[i] = (std::sin(p1) + 0.5 * std::sin(2 * p2) + 0.25 * std::sin(3 * p1)) * env;
    }
    return b;
}

Buffer Curtain() {
    // Fabric swish: two soft noise sweeps.
    Buffer b = Whoosh(15, 0.35, 1500, 700, 0.1);
    Noise n(16);
    AddNoise(b, n, 0.12, 0.2, 3000, 1200, 1.0, 1, 0.4, 0.03, 0.05);
    return b;
}

Buffer MaskHit() {
    Buffer b(Samples(0.3));
    AddSweep(b, 0, 0.3, 700, 420, 0.03, 0.8, 0.0005, 0.05);  // hollow knock
    AddSweep(b, 0, 0.3, 1090, 900, 0.03, 0.4, 0.0005, 0.03);
    Noise n(17);
    AddNoise(b, n, 0.005, 0.08, 6000, 2500, 1.0, 2, 0.5, 0.0005, 0.015);  // crack
    return b;
}

Buffer Twinkle(bool up, std::uint64_t seed) {
    Buffer b(Samples(0.6));
    static constexpr int kNotes[5] = {84, 86, 88, 91, 93};
    for (int k = 0; k < 5; ++k) {
        // Falling plays the same five notes backwards, so the two directions form a pair.
        const int note = up ? kNotes[k] : kNotes[4 - k];
        AddBell(b, k * 0.05, 0.4, MidiHz(note), 0.5, 0.1, 2.01, 1.0);
    }
    Noise n(seed);
    AddNoise(b, n, 0, 0.5, 7000, 7000, 1.0, 2, 0.08, 0.05, 0.15);
    return b;
}

Buffer SoftBlip() {
    Buffer b(Samples(0.2));
    AddBell(b, 0, 0.2, MidiHz(79), 0.8, 0.05, 1.0, 0.5);
    return b;
}

Buffer GlueTurn() {
    // Glue makes its noise from a fixed seed, so this is the same squish each time, with a deeper
    // falling tone added.
    Buffer b = Glue();
    AddSweep(b, 0, 0.3, 180, 90, 0.25, 0.4, 0.02, 0.08);
    return b;
}

Buffer UfoLand() {
    Buffer b(Samples(0.9));
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // The pitch falls from 900 Hz to 405 Hz at 0.7 s, swinging by 8 percent eleven times a
        // second.
        const double f = 900 * std::pow(0.45, t / 0.7) * (1 + 0.08 * std::sin(kTwoPi * 11 * t));
        phase += kTwoPi * f / kRate;
        b[i] = std::sin(phase) * Env(t, 0.03, 0.3);
    }
    AddSweep(b, 0.65, 0.25, 160, 80, 0.1, 0.8, 0.002, 0.06);  // touch-down bump
    return b;
}

Buffer ClearFanfare() {
    Buffer b(Samples(2.2));
    // C major pentatonic run, then a held chord.
    static constexpr int kRun[6] = {72, 74, 76, 79, 81, 84};
    for (int k = 0; k < 6; ++k) {
        AddBell(b, k * 0.09, 0.5, MidiHz(kRun[k]), 0.5, 0.15, 2.0, 1.2);
    }
    // The chord enters at 0.6 s while the last note of the run, begun at 0.45 s, is still ringing.
    // Each chord bell has a quiet sine an octave below it.
    for (int note : {72, 76, 79, 84, 88}) {
        AddBell(b, 0.6, 1.6, MidiHz(note), 0.35, 0.7, 1.0, 0.6);
        AddSweep(b, 0.6, 1.6, MidiHz(note - 12), MidiHz(note - 12), 1, 0.12, 0.05, 0.6);
    }
    return b;
}

Buffer FailSting() {
    Buffer b(Samples(1.4));
    static constexpr int kDown[4] = {67, 64, 62, 55};
    for (int k = 0; k < 4; ++k) {
        const double start = k * 0.22;
        // The last note slides down by 3 percent, about half a semitone, and decays three times as
        // slowly as the others.
        AddSweep(b, start, 0.8, MidiHz(kDown[k]), MidiHz(kDown[k]) * (k == 3 ? 0.97 : 1.0), 0.6,
                 0.6, 0.01, k == 3 ? 0.45 : 0.15);
        AddSweep(b, start, 0.8, MidiHz(kDown[k] - 12), MidiHz(kDown[k] - 12), 1, 0.3, 0.01,
                 k == 3 ? 0.45 : 0.15);
    }
    return b;
}

Buffer BossAttack() {
    Buffer b(Samples(0.7));
    double phase = 0;
    Noise n(18);
    Svf svf;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // The pitch swells from 90 Hz to 140 Hz at 0.25 s, is back at 90 Hz at 0.5 s, and stays
        // there because the clamp holds the sine at zero.
        const double f = 90 + 50 * std::sin(std::numbers::pi * std::min(t / 0.5, 1.0));
        phase += kTwoPi * f / kRate;
        const double growl = std::tanh(3 * std::sin(phase)) * (1 + 0.4 * std::sin(kTwoPi * 27 * t));
        b[i] = (0.7 * growl + 0.5 * svf.Process(n.Next(), 800, 2.0, 1)) * Env(t, 0.05, 0.2);
    }
    return b;
}

Buffer BossHit() {
    Buffer b(Samples(0.4));
    AddSweep(b, 0, 0.4, 320, 110, 0.1, 1.0, 0.001, 0.08);
    Noise n(19);
    AddNoise(b, n, 0, 0.1, 5000, 1500, 1.0, 1, 0.6, 0.0005, 0.03);
    return b;
}

// ---------------------------------------------------------------------------------------------
// Music: pentatonic loops. Notes are written into a circular buffer so that what rings past the
// end lands at the start, and the echo runs over three periods so that it is settled at the
// seam.

struct Loop {
    // The period of the loop in samples. Both channels have exactly this length, and positions in
    // them are taken modulo it.
    std::size_t length;
    Buffer left;
    Buffer right;
    explicit Loop(std::size_t n) : length(n), left(n), right(n) {}

    // Adds one note to both channels. The voice gets the time since the note began and its
    // frequency; pan runs from 0 for left to 1 for right.
    void Note(double start, double len, double freq, double gain, double pan,
              const std::function<double(double t, double f)>& voice, double release) {
        const auto s0 = static_cast<std::size_t>(start * kRate);
        const auto total = static_cast<std::size_t>((len + release) * kRate);
        // Cosine and sine keep the total power the same at any pan: the middle, 0.5, gives both
        // sides 0.707 instead of 0.5.
        const double gl = gain * std::cos(pan * std::numbers::pi / 2);
        const double gr = gain * std::sin(pan * std::numbers::pi / 2);
        for (std::size_t i = 0; i < total; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double env = std::min(t / 0.01, 1.0);
            if (t > len) {
                // After len the note dies away and is down to exp(-1 / 0.3), about 0.036, when the
                // release ends, so cutting it there is hardly heard.
                env *= std::exp(-(t - len) / (release * 0.3));
            }
            const double v = voice(t, freq) * env;
            const std::size_t at = (s0 + i) % length;
            left[at] += v * gl;
            right[at] += v * gr;
        }
    }

    void Echo(double delaySeconds, double feedback, double mix) {
        const auto d = static_cast<std::size_t>(delaySeconds * kRate);
        Buffer el(length);
        Buffer er(length);
        // Ping-pong: left echoes into right and back. Three passes reach the steady state of
        // a periodic input.
        for (int pass = 0; pass < 3; ++pass) {
            for (std::size_t i = 0; i < length; ++i) {
                // length is added before d is taken away because the numbers are unsigned and i -
                // d would wrap around for small i. The delay must not be longer than the loop.
                const std::size_t j = (i + length - d) % length;
                // Each side repeats its own dry signal and feeds on the other side's echo. For the
                // first d samples that echo comes from the end of the previous pass, which is what
                // carries it over the seam.
                el[i] = left[j] * mix + er[j] * feedback;
                er[i] = right[j] * mix + el[j] * feedback;
            }
        }
        // The echo is mixed in after all passes, so the passes above read the dry signal and not
        // their own output.
        for (std::size_t i = 0; i < length; ++i) {
            left[i] += el[i];
            right[i] += er[i];
        }
    }
};

double Pad(double t, double f) {
    const double vib = 1 + 0.002 * std::sin(kTwoPi * 4.5 * t);
    double v = 0;
    // Three copies, detuned by 0.4 percent either way, beat slowly against each other and make the
    // chord sound wide.
    for (double detune : {0.996, 1.0, 1.004}) {
        const double ph = kTwoPi * f * detune * vib * t;
        v += std::sin(ph) + 0.25 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph);
    }
    // A swell of 0.6 s on top of the 10 ms attack that Note applies.
    return v / 3 * std::min(t / 0.6, 1.0);
}

double Pluck(double t, double f) {
    // The modulator runs at twice the note's frequency and fades within about 0.08 s, so a bright
    // attack turns into a nearly plain sine.
    const double mod = 1.4 * std::exp(-t / 0.08) * std::sin(kTwoPi * f * 2 * t);
    return std::sin(kTwoPi * f * t + mod) * std::exp(-t / 0.35);
}

double Bass(double t, double f) {
    return std::tanh(1.5 * std::sin(kTwoPi * f * t)) * std::exp(-t / 0.9);
}

// Ignores the note's frequency, so the caller passes 0. The pitch term starts at 140 Hz and
// settles at 50 Hz.
double Kick(double t, double /*f*/) {
    const double f = 50 + 90 * std::exp(-t / 0.03);
    return std::sin(kTwoPi * f * t) * std::exp(-t / 0.15);
}

struct Song {
    double bpm;
    int bars;
    int root;                     // midi note of the scale's root
    std::vector<int> chordRoots;  // scale degrees, one chord per bar, repeating
    bool drums;
    // Drives both the melody's random walk and the shaker noise, so another seed gives another
    // tune.
    std::uint64_t seed;
};

Loop MakeMusic(const Song& song, bool minor) {
    // Major pentatonic 0 2 4 7 9; its relative minor 0 3 5 7 10.
    const std::vector<int> scale =
        minor ? std::vector<int>{0, 3, 5, 7, 10} : std::vector<int>{0, 2, 4, 7, 9};
    const auto degree = [&](int d) {
        // Division that rounds down for negative degrees too, where plain / would round toward
        // zero. Degree -1 gives octave -1 and index 4, the scale's last note an octave below.
        const int octave = d >= 0 ? d / 5 : -((-d + 4) / 5);
        const int idx = ((d % 5) + 5) % 5;
        return song.root + 12 * octave + scale[static_cast<std::size_t>(idx)];
    };
    const double beat = 60.0 / song.bpm;
    // A whole number of bars, so the beat runs on evenly across the seam: 16 bars at 80 bpm are 48
    // s or 2116800 samples.
    const auto length = static_cast<std::size_t>(std::llround(song.bars * 4 * beat * kRate));
    Loop loop(length);
    // Melody and shaker draw from this one sequence in turn. Adding or removing a draw anywhere
    // below changes the rest of the tune.
    Noise noise(song.seed);

    int melody = 7;  // scale degree of the melody, a gentle random walk
    for (int bar = 0; bar < song.bars; ++bar) {
        const double t0 = bar * 4 * beat;
        const int chord = song.chordRoots[static_cast<std::size_t>(bar) % song.chordRoots.size()];
        // pad: chord of three scale tones
        for (int k = 0; k < 3; ++k) {
            // Takes every second scale tone: chord 0 in major uses degrees 0, 2 and 4, which are
            // 0, 4 and 9 semitones. The three voices are panned from 0.3 to 0.7, and the release
            // overlaps the next bar.
            loop.Note(t0, 4 * beat, MidiHz(degree(chord + k * 2) - 12), 0.10, 0.3 + 0.2 * k, Pad,
                      1.2);
        }
        // bass on beats 1 and 3
        loop.Note(t0, 1.8 * beat, MidiHz(degree(chord) - 24), 0.30, 0.5, Bass, 0.3);
        // In odd bars the second bass note moves two scale degrees up, so the line doesn't just
        // repeat.
        loop.Note(t0 + 2 * beat, 1.8 * beat, MidiHz(degree(chord + (bar % 2 ? 2 : 0)) - 24), 0.24,
                  0.5, Bass, 0.3);
        // arpeggio in eighths
        for (int e = 0; e < 8; ++e) {
            static constexpr int kArp[8] = {0, 2, 4, 5, 4, 2, 5, 7};
            // Even steps lean right and odd ones left. Steps of 5 and 7 reach into the next
            // octave.
            loop.Note(t0 + e * beat / 2, beat / 2, MidiHz(degree(chord + kArp[e])), 0.10,
                      e % 2 ? 0.25 : 0.75, Pluck, 0.4);
        }
        // melody: quarter and half notes, resting now and then; phrases of four bars
        for (int q = 0; q < 4; ++q) {
            // The last beat of each fourth bar is free unless a half note covers it, which closes
            // the phrase. That case is tested first, so no noise is drawn for it.
            if ((q == 3 && bar % 4 == 3) || noise.Unit() < 0.18) {
                continue;
            }
            const double r = noise.Unit();
            // One step down or up at 35 percent each, two steps up or down at 15 percent each.
            melody += r < 0.35 ? -1 : (r < 0.7 ? 1 : (r < 0.85 ? 2 : -2));
            // Keeps the tune between one octave above the root and two scale degrees past the
            // second octave.
            melody = std::clamp(melody, 5, 12);
            if (q == 0) {  // strong beats lean to the chord
                // Lands an octave above the chord root plus an even number of degrees, before the
                // clamp: chord 0 and melody 6 give 0 + 5 + 6 = 11.
                melody = chord + 5 + ((melody - chord) / 2) * 2;
                melody = std::clamp(melody, 5, 12);
            }
            const double len = (q % 2 == 0 && noise.Unit() < 0.4) ? 2 * beat : beat;
            loop.Note(t0 + q * beat, len * 0.9, MidiHz(degree(melody)), 0.16, 0.5, Pluck, 0.6);
            if (len > beat) {
                // A half note also takes up the next beat, so that beat is skipped.
                ++q;
            }
        }
        if (song.drums) {
            for (int q = 0; q < 4; ++q) {
                if (q % 2 == 0) {
                    loop.Note(t0 + q * beat, 0.3, 0, 0.35, 0.5, Kick, 0.05);
                }
                // soft shaker on the off-beats
                const double ts = t0 + q * beat + beat / 2;
                const auto s0 = static_cast<std::size_t>(ts * kRate);
                // A fresh filter for each hit, so that no ringing carries over from the one
                // before.
                Svf svf;
                for (int i = 0; i < Samples(0.08); ++i) {
                    const double v =
                        svf.Process(noise.Next(), 8000, 1.0, 2) * Env(Time(i), 0.004, 0.02) * 0.08;
                    // Wraps around like the notes do, so a hit close to the end carries on at the
                    // start.
                    const std::size_t at = (s0 + static_cast<std::size_t>(i)) % length;
                    loop.left[at] += v * 0.8;
                    loop.right[at] += v;
                }
            }
        }
    }
    // Comes last, when all notes and their wrapped tails are in the buffer. The delay is three
    // quarters of a beat, 0.5625 s at 80 bpm.
    loop.Echo(beat * 0.75, 0.35, 0.3);
    return loop;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: orbalune_sound_synth <out-dir>\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);

    std::vector<std::pair<std::string, Buffer>> effects;
    for (int ring = 0; ring < 8; ++ring) {
        effects.emplace_back("pop_" + std::to_string(ring), Pop(ring));
    }
    effects.emplace_back("bubble", Attach());
    effects.emplace_back("scroll", Scroll());
    effects.emplace_back("special_0", BombThump());
    effects.emplace_back("special_1", RainbowShimmer());
    effects.emplace_back("special_2", LightningZap());
    effects.emplace_back("special_3", LaserBeam());
    effects.emplace_back("shoot", Shoot());
    for (int s = 0; s < 3; ++s) {
        effects.emplace_back("star_" + std::to_string(s), Star(s));
    }
    effects.emplace_back("star_get", StarGet());
    effects.emplace_back("bubble_rotate", Swap());
    effects.emplace_back("click", Click());
    effects.emplace_back("get", Get());
    effects.emplace_back("coin", Coin());
    effects.emplace_back("chain", Chain());
    effects.emplace_back("ice", Ice());
    effects.emplace_back("black_hole", BlackHole());
    effects.emplace_back("cloud", Cloud());
    effects.emplace_back("glue", Glue());
    effects.emplace_back("error", Error());
    effects.emplace_back("bs3_0", Curtain());
    effects.emplace_back("bs3_1", MaskHit());
    effects.emplace_back("bs3_2", Twinkle(true, 20));
    effects.emplace_back("bs3_3", SoftBlip());
    effects.emplace_back("bs3_4", GlueTurn());
    effects.emplace_back("bs3_5", Twinkle(false, 21));
    effects.emplace_back("bs3_6", UfoLand());
    effects.emplace_back("clear", ClearFanfare());
    effects.emplace_back("fail", FailSting());
    effects.emplace_back("boss_attack", BossAttack());
    effects.emplace_back("boss_hit", BossHit());

    std::vector<Summary> summaries;
    bool ok = true;
    for (auto& [name, buffer] : effects) {
        // Fading comes before levelling because it changes both peak and loudness; the level is
        // then measured on the final shape.
        Fade(buffer);
        Level(buffer, -18.0, -1.0);
        Summary s;
        // WriteWav stands on the left so that the remaining files are still written after one has
        // failed.
        ok = WriteWav(out / (name + ".wav"), {&buffer}, s) && ok;
        summaries.push_back(s);
    }

    const std::pair<const char*, Song> songs[] = {
        {"music_menu", {80, 16, 60, {0, 3, 1, 4}, false, 31}},  // 48 s
        {"music_play", {92, 20, 62, {0, 4, 3, 1}, true, 32}},   // 52 s
        {"music_boss", {100, 20, 57, {0, 2, 3, 1}, true, 33}},  // 48 s, minor
    };
    for (const auto& [name, song] : songs) {
        // The std::string makes this compare the text; two plain char pointers would be compared
        // by address.
        Loop loop = MakeMusic(song, std::string(name) == "music_boss");
        double peak = 0;
        for (std::size_t i = 0; i < loop.length; ++i) {
            // One peak for both channels, so that they get the same gain and the stereo balance is
            // kept.
            peak = std::max({peak, std::abs(loop.left[i]), std::abs(loop.right[i])});
        }
        const double gain = std::pow(10.0, -9.0 / 20.0) / peak;
        for (std::size_t i = 0; i < loop.length; ++i) {
            loop.left[i] *= gain;
            loop.right[i] *= gain;
        }
        Summary s;
        ok = WriteWav(out / (std::string(name) + ".wav"), {&loop.left, &loop.right}, s) && ok;
        summaries.push_back(s);
    }

    std::ofstream list(out / "sounds.txt");
    list << "# name channels frames seconds peak_dBFS rms_dBFS\n";
    for (const Summary& s : summaries) {
        char line[160];
        std::snprintf(line, sizeof(line), "%s %d %zu %.3f %.2f %.2f\n", s.name.c_str(), s.channels,
                      s.frames, static_cast<double>(s.frames) / kRate, s.peakDb, s.rmsDb);
        list << line;
        // A last check on what was written. Levelling puts effects at -1 dBFS or lower and music
        // at -9, so a peak above -0.5 means that a step before went wrong, and one below -40 is as
        // good as silence.
        if (s.frames == 0 || s.peakDb < -40.0 || s.peakDb > -0.5) {
            std::cerr << "sound: " << s.name << " is silent or clips\n";
            ok = false;
        }
    }
    std::cout << "sound: " << summaries.size() << " files written to " << out.string() << "\n";
    // 1 if any file failed to write or missed the level check, though the others are still there;
    // 2 is kept for wrong arguments.
    return ok ? 0 : 1;
}
