/*
 * Runs the audio library's life and the one stream through it: preparation finds the devices and
 * restores or asks for the choice, startAudio opens a stream on it, stopAudio closes it and
 * unprepareAudioSubSystem ends the library. A device choice runs between beginDeviceChoice and
 * endDeviceChoice. Stream and settings meet in m_pBlock, which the callback receives as a raw
 * pointer, so closing may replace the block rather than reuse it. After a loss, checkStream closes
 * the stream and sets m_bLost, and the next open first tries to reopen the library, which works
 * only once no old stream holds it.
 */
#include "app/audio/qelAudioHost.h"

#include "app/audio/qelAudioDefaults.h"
#include "app/audio/qelAudioLibraryMessages.h"
#include "app/audio/qelAudioSettings.h"
#include "app/audio/qelDeviceChoiceNote.h"
#include "app/audio/qelDeviceValue.h"
#include "app/audio/qelHostApiNames.h"
#include "app/audio/qelPaStreamCallback.h"
#include "app/audio/qelSampleRateText.h"
#include "app/host/qelFormatWrapper.h"
#include "app/prefs/qelPref.h"
#include "engine/preset/qelRSA.h"
#include "framework/qelAppPaths.h"
#include "framework/qelDataFolderCheck.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"

#include <wx/defs.h>
#include <wx/intl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr int32_t kAlsaFramesPerBuffer = 256;

std::string deviceName(int32_t index) {
  const PaDeviceInfo* info = index >= 0 && index < Pa_GetDeviceCount() ? Pa_GetDeviceInfo(index) : nullptr;
  return info && info->name ? info->name : "";
}

// The device's own rate as the audio library gives it (a JACK server's rate); 0 unknown.
int32_t deviceRate(int32_t index) {
  const PaDeviceInfo* info = index >= 0 && index < Pa_GetDeviceCount() ? Pa_GetDeviceInfo(index) : nullptr;
  return info ? static_cast<int32_t>(info->defaultSampleRate) : 0;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string tr(const char* text) { return wxGetTranslation(text).ToStdString(); }

constexpr const char* kDeviceLostText =
    "The audio device was lost: the audio server stopped or the device was removed.\n\n"
    "Yes: try the same devices again.\n"
    "No: choose the audio devices.\n"
    "Cancel: stay without audio (File > Audio devices chooses them later).";

constexpr const char* kNoJackServerText =
    "The JACK server does not answer yet, so the same devices cannot be opened again.\n\n"
    "Start the JACK server, then:\n"
    "Yes: try the same devices again.\n"
    "No: choose the audio devices.\n"
    "Cancel: stay without audio (File > Audio devices chooses them later).";

constexpr const char* kRestartText =
    "The audio cannot be reopened while the program runs: the audio library still holds its connection "
    "to the audio server that stopped, and does not let go of it.\n\n"
    "Yes: restart the program now; the chain is saved and comes back.\n"
    "No: stay without audio.";

// What a new stream needs of the old block's settings; the run-time state starts afresh.
void copySettings(const qelAudioCallbackBlock& from, qelAudioCallbackBlock& to) {
  // streamCopy, denormalModeSet and abandoned are not copied: a copied abandoned flag would keep
  // the new stream's callback away from the engines. A new setting in the block has to be added
  // here to survive a change of blocks.
  to.wrapper = from.wrapper;
  to.processChannels = from.processChannels;
  to.streamInputChannels = from.streamInputChannels;
  to.streamOutputChannels = from.streamOutputChannels;
  to.sampleRate = from.sampleRate;
  to.processingChunk = from.processingChunk;
  to.deviceIn = from.deviceIn;
  to.deviceOut = from.deviceOut;
  to.bufferMultiplier = from.bufferMultiplier;
  to.cpuLoadOf = from.cpuLoadOf;
}

}  // namespace

// The block is held by a shared pointer because a stream that does not close in time may need it
// longer than the host does.
qelAudioHost::qelAudioHost(qelPref& preferences, qelFormatWrapper& wrapper)
    : m_iTechnology(kHostApiAlsa),
      m_pref(preferences),
      m_wrapper(wrapper),
      m_pBlock(std::make_shared<qelAudioCallbackBlock>()) {
  m_pBlock->wrapper = &wrapper;
}

qelAudioHost::~qelAudioHost() = default;

void qelAudioHost::addLine(const std::string& text) const {
  if (m_hooks.addLine) m_hooks.addLine(text);
}
void qelAudioHost::replaceLastLine(const std::string& text) const {
  if (m_hooks.replaceLastLine) m_hooks.replaceLastLine(text);
}

// The text is the library's version followed by the device names in index order, so a device added
// or removed, or another PortAudio version, changes the digest. The stored device indices are
// trusted only while it matches, as they mean nothing in another list.
std::string qelAudioHost::configurationDigest() {
  std::string text = Pa_GetVersionText();
  for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i)
    if (const PaDeviceInfo* info = Pa_GetDeviceInfo(i)) text += info->name;
  return qelRSA().digestText(text);
}

bool qelAudioHost::prepareAudioSubSystem() {
  if (m_bPrepared) {
    QEL_LOG(QEL_LOG_WARNING, "Audio already prepared.");
    return true;
  }
  m_bPrepared = true;
  addLine(tr("Finding audio devices..."));
  m_pStream = nullptr;
  m_pBlock->streamCopy = nullptr;

  qelRouteAudioLibraryMessages();
  const PaError err = Pa_Initialize();
  if (err != paNoError) {
    qelMessage(kQelBoxOkError, "%s", tr("Could not init audio!").c_str());
    QEL_LOG(QEL_LOG_ERROR, "Audio could not initialize! %s", Pa_GetErrorText(err));
    return false;
  }
  const int32_t count = Pa_GetDeviceCount();
  QEL_LOG(QEL_LOG_TEXTDUMP, "%s (Build %d)", Pa_GetVersionText(), Pa_GetVersion());
  QEL_LOG(QEL_LOG_TEXTDUMP, "PA Api's: %d", Pa_GetHostApiCount());
  QEL_LOG(QEL_LOG_TEXTDUMP, "Device counts: %d", count);
  if (count > 0) addLine(" ");
  for (int32_t i = 0; i < count; ++i) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
    if (!info) continue;
    // The pauses only let the names be seen, so they are skipped when no hook shows them; 20
    // devices take 20 x 15 + 100 = 400 ms.
    if (m_hooks.replaceLastLine) {
      replaceLastLine(info->name);
      pause(15);
    }
    QEL_LOG(QEL_LOG_TEXTDUMP, "%s, input channels %d, output channels %d", info->name, info->maxInputChannels,
            info->maxOutputChannels);
  }
  if (m_hooks.replaceLastLine) {
    pause(100);
    char line[128];
    std::snprintf(line, sizeof line, tr("%d input and output devices found").c_str(), count);
    replaceLastLine(line);
  }

  m_iTechnology = m_pref.getInt("audio tech", kHostApiAlsa);
  const std::string stored = m_pref.getString("audio configuration md5", "");
  // A first start offers the driver the library lists now, so a JACK server it missed
  // (its client timed out on a busy machine) is looked for again before the offer; so is
  // a JACK server chosen before that the library does not list.
  const bool jackUnlisted = m_iTechnology == kHostApiJack && Pa_HostApiTypeIdToHostApiIndex(paJACK) < 0;
  const qelJackServerProbe::Answer server =
      stored.empty() || jackUnlisted ? lookAgainForMissedJack() : qelJackServerProbe::Answer{};
  // Taken after the second look for JACK, since reopening the library can change the device list
  // that the digest covers.
  const std::string digest = configurationDigest();
  QEL_LOG(QEL_LOG_TEXTDUMP, "MD5 of current config: %s, stored: %s", digest.c_str(), stored.c_str());
  m_pBlock->deviceIn = m_pref.getInt("audio device in", -1);
  m_pBlock->deviceOut = m_pref.getInt("audio device out", -1);
  m_pBlock->processingChunk = m_pref.getInt("audio processing chunk", 1024);
  m_pBlock->sampleRate = qelAudioSettings::checkedSampleRate(m_pref.getInt("audio samplerate", 44100));
  m_pBlock->bufferMultiplier = qelAudioSettings::checkedBufferMultiplier(m_pref.getInt("audio buffer multiplier", 4));
  m_pBlock->streamInputChannels = 0;
  m_pBlock->streamOutputChannels = 0;

  // A stored -1 means no device and is let through; another value that checkedDeviceValue turns
  // into -1 counts as out of range and brings the dialog up, even when the digest matches.
  auto outside = [count](int32_t v) { return v != -1 && qelAudioSettings::checkedDeviceValue(v, count) == -1; };
  if (digest != stored || outside(m_pBlock->deviceIn) || outside(m_pBlock->deviceOut)) {
    QEL_LOG(QEL_LOG_WARNING, "MD5 does not match. New configuration, or PortAudio version. Reseting user data...");
    qelDeviceChoiceNote::Why why;
    why.devicesChanged = !stored.empty();
    // A technology chosen before and not there now is offered no more than on a first start.
    const bool gone = !stored.empty() &&
                      Pa_HostApiTypeIdToHostApiIndex(static_cast<PaHostApiTypeId>(m_iTechnology)) == paHostApiNotFound;
    if (gone) {
      why.technologyGone = qelHostApiName(m_iTechnology);
      if (m_iTechnology == kHostApiJack)
        why.technologyWhy = qelDeviceChoiceNote::jackWhy(qelJackServerProbe::serverName(), server.running);
      QEL_LOG(QEL_LOG_WARNING, "The driver technology chosen before, %s, is not offered now%s%s",
              why.technologyGone.c_str(), server.reason.empty() ? "" : ": ", server.reason.c_str());
    }
    // The dialog starts from the system's default devices, not from the first listed.
    const bool afresh = stored.empty() || gone;
    // Both devices go in as -1 so that choose fills them with the technology's defaults; the
    // stored indices may now name other devices. The stored rate goes in as the fallback.
    const qelAudioDefaults::Choice defaults = qelAudioDefaults::choose(
        qelAudioDefaults::fromLibrary(), {m_iTechnology, -1, -1, m_pBlock->sampleRate}, afresh);
    if ((stored.empty() || jackUnlisted) && defaults.technology != kHostApiJack)
      logWhyNoJack(defaults.technology, server);
    m_iTechnology = defaults.technology;
    m_pBlock->deviceIn = defaults.deviceIn;
    m_pBlock->deviceOut = defaults.deviceOut;
    m_pBlock->sampleRate = defaults.sampleRate;
    QEL_LOG(QEL_LOG_STATUS, "Offering %s, devices %d and %d at %d Hz", qelHostApiName(m_iTechnology).c_str(),
            m_pBlock->deviceIn, m_pBlock->deviceOut, m_pBlock->sampleRate);
    // A stored choice that could not be read asks again: the file is kept aside first.
    if (!m_pref.wasReadWhole()) {
      why.preferencesDamaged = true;
      why.preferencesNoFile = m_pref.noFileText();
      why.preferencesPath = m_pref.path();
      why.keptAs = m_pref.keepUnreadAside();
    }
    m_sDeviceNote = qelDeviceChoiceNote::compose(why);
    // While this is set, refreshDevices does not open the library again just to look for JACK; the
    // digest stored below was taken from the present list.
    m_bChoosingInPreparation = true;
    chooseDevices();
    m_bChoosingInPreparation = false;
    m_bStartedByPrepare = true;
    m_pref.setString("audio configuration md5", digest);
    // Saved with the digest at once: a run that ends abnormally must not ask again.
    m_pref.save();
  }
  QEL_LOG(QEL_LOG_STATUS, "Audio subsystem prepared.");
  return true;
}

// Looks for JACK in the library's list first and asks the probe only when it is missing there. The
// library is reopened only when the probe says that a server runs; the last answer goes back to
// the caller, which uses its reason in logs and notes.
qelJackServerProbe::Answer qelAudioHost::lookAgainForMissedJack() {
  for (int look = 0;; ++look) {
    if (Pa_HostApiTypeIdToHostApiIndex(paJACK) >= 0) return {true, ""};
    const qelJackServerProbe::Answer server = m_jackProbe ? m_jackProbe() : qelJackServerProbe::Answer{};
    // look counts the reopenings done so far: with a limit of 2 the probe would be asked at most
    // three times and the library reopened twice, so a client that keeps failing cannot hold up
    // the start for ever.
    if (!server.running || look == kMissedJackLooks) return server;
    QEL_LOG(QEL_LOG_WARNING, "A JACK server answers that the audio library does not offer: the library is opened "
                             "again before the first start offers its devices");
    reopenLibrary();
  }
}

void qelAudioHost::logWhyNoJack(int32_t offered, const qelJackServerProbe::Answer& server) const {
  const std::string name = qelHostApiName(offered);
  if (server.running)
    QEL_LOG(QEL_LOG_WARNING,
            "A JACK server answers, but the audio library's JACK client did not connect to it (on a busy machine "
            "its connection can time out); the first start offers %s instead",
            name.c_str());
  else
    QEL_LOG(QEL_LOG_STATUS, "No JACK server answers (%s); the first start offers %s", server.reason.c_str(),
            name.c_str());
}

// Joins the reason for the choice with a warning about a data folder that fails its check; either
// part may be missing. The folder is checked anew on each call.
std::string qelAudioHost::deviceDialogNote() const {
  const std::string folder = qelDataDir();
  if (folder.empty()) return m_sDeviceNote;
  const qelDataFolderCheck::Result kept = qelDataFolderCheck::check(folder);
  if (kept.ok()) return m_sDeviceNote;
  const std::string note = qelDataFolderCheck::notKeptNote(folder, kept);
  return m_sDeviceNote.empty() ? note : m_sDeviceNote + "\n" + note;
}

// Only puts the values into m_pref; the save calls come after a stream has started and at the end
// of the choice in prepareAudioSubSystem.
void qelAudioHost::storeChoices() {
  m_pref.setInt("audio tech", m_iTechnology);
  m_pref.setInt("audio device in", m_pBlock->deviceIn);
  m_pref.setInt("audio device out", m_pBlock->deviceOut);
  m_pref.setInt("audio samplerate", m_pBlock->sampleRate);
  m_pref.setInt("audio buffer multiplier", m_pBlock->bufferMultiplier);
}

qelAudioHost::Choices qelAudioHost::choices() const {
  return {m_iTechnology, m_pBlock->deviceIn, m_pBlock->deviceOut, m_pBlock->sampleRate, m_pBlock->bufferMultiplier};
}

bool qelAudioHost::jackServerUnlisted() const {
  if (Pa_HostApiTypeIdToHostApiIndex(paJACK) >= 0) return false;
  return m_jackProbe && m_jackProbe().running;
}

void qelAudioHost::beginDeviceChoice() {
  m_choicesBefore = choices();
  if (m_pStream && jackServerUnlisted()) {
    QEL_LOG(QEL_LOG_STATUS, "A JACK server answers that the audio library does not offer: the stream closes so "
                            "that the library is opened again");
    // With m_pStream set, refreshDevices would normally return without looking for the server, so
    // the stream closes first.
    stopAudio();
  }
  refreshDevices();  // the dialog lists the devices and servers present now
  m_bChoosingDevices = true;
}

void qelAudioHost::endDeviceChoice() {
  m_bChoosingDevices = false;
  storeChoices();
  m_sDeviceNote.clear();
  // Three things must hold to keep the stream: it exists, it still runs, and technology, devices,
  // rate and buffer multiplier are as before. A stream that ended under the dialog is closed and
  // opened again even if nothing was changed.
  if (m_pStream && m_calls.isActive(m_pStream) == 1 && choices() == m_choicesBefore) {
    QEL_LOG(QEL_LOG_STATUS, "The audio devices are unchanged: the stream runs on with its connections");
    return;
  }
  if (m_pStream) stopAudio();
  startAudio();
}

// Gives 0 for an unknown device and caps the rest at stereo: an interface with 8 inputs counts as
// 2, a mono microphone as 1.
int32_t qelAudioHost::channelsOf(int32_t deviceValue, bool input) const {
  const int32_t index = qelDeviceValue::deviceIndex(deviceValue);
  const PaDeviceInfo* info = index < Pa_GetDeviceCount() ? Pa_GetDeviceInfo(index) : nullptr;
  if (!info) return 0;
  return std::min(2, input ? info->maxInputChannels : info->maxOutputChannels);
}

void qelAudioHost::chooseDevices() {
  if (m_hooks.chooseDevices) m_hooks.chooseDevices();
}

bool qelAudioHost::startAudio() {
  const bool running = openStream();
  m_bAudioFailed = !running;
  return running;
}

bool qelAudioHost::openStream() {
  if (m_pStream) return true;
  m_bRestartOffered = false;
  // A library that still holds a lost stream opens the other technologies, not the lost one.
  const bool stale = !reopenAfterLoss();
  if (m_pBlock->deviceIn == -1 || m_pBlock->deviceOut == -1) {
    QEL_LOG(QEL_LOG_BUG, "No devices selected!");
    return false;
  }
  m_pBlock->processChannels = -1;
  // The two stream counts are overwritten below for ALSA and JACK. For another technology both end
  // as 0, pass the test for equality and stop at the test for no channels.
  m_pBlock->streamInputChannels = -1;
  m_pBlock->streamOutputChannels = 0;
  int32_t framesPerBuffer = 0;
  if (m_iTechnology == kHostApiAlsa || m_iTechnology == kHostApiJack) {
    QEL_LOG(QEL_LOG_STATUS, "Starting %s stream.", qelHostApiName(m_iTechnology).c_str());
    // Two channels, or one when either device has only one.
    const int32_t channels = std::min(channelsOf(m_pBlock->deviceIn, true), channelsOf(m_pBlock->deviceOut, false));
    // A mono input with a stereo output gives min(1, 2) = 1 for both sides, so the two widths
    // agree in the test below.
    m_pBlock->streamInputChannels = channels;
    m_pBlock->streamOutputChannels = channels;
    // 0 is paFramesPerBufferUnspecified: the library picks the block size, which may then vary
    // from call to call.
    framesPerBuffer = m_iTechnology == kHostApiAlsa ? kAlsaFramesPerBuffer : 0;
  } else {
    m_pBlock->streamInputChannels = 0;
  }
  if (m_pBlock->streamInputChannels != m_pBlock->streamOutputChannels) {
    QEL_LOG(QEL_LOG_BUG, "Number of input and output channels do not match!");
    return false;
  }
  if (m_pBlock->streamInputChannels <= 0) {
    QEL_LOG(QEL_LOG_BUG, "No channels selected!");
    return false;
  }
  m_pBlock->processChannels = m_pBlock->streamInputChannels;
  m_pBlock->wrapper = &m_wrapper;
  // Rate and channels go to the wrapper before prepareProcessing, and all of it before the stream
  // starts, because the callback may run as soon as it does.
  m_wrapper.setExternalSampleRate(static_cast<float>(m_pBlock->sampleRate));
  m_wrapper.setChannels(m_pBlock->processChannels);
  m_wrapper.prepareProcessing();

  const PaHostApiIndex api = Pa_HostApiTypeIdToHostApiIndex(static_cast<PaHostApiTypeId>(m_iTechnology));
  // paHostApiNotFound is itself negative, so it is tested before the general error below to get
  // its own message.
  if (api == paHostApiNotFound) {
    qelMessage(kQelBoxOkError, "%s", tr("*msg->driver type not available").c_str());
    QEL_LOG(QEL_LOG_ERROR, "Technology \"%s\" not available.", qelHostApiName(m_iTechnology).c_str());
    return false;
  }
  if (api < 0) {
    qelMessage(kQelBoxOkError, "%s", tr("*msg->audio error").c_str());
    QEL_LOG(QEL_LOG_ERROR, "PA: \"%s\"", Pa_GetErrorText(api));
    return false;
  }

  const int32_t in = qelDeviceValue::deviceIndex(m_pBlock->deviceIn);
  const int32_t out = qelDeviceValue::deviceIndex(m_pBlock->deviceOut);
  // Non-interleaved floats reach the callback as one pointer per channel; a suggested latency of
  // 0.0 asks for the shortest that the device and driver allow.
  PaStreamParameters inParams{in, m_pBlock->streamInputChannels, paFloat32 | paNonInterleaved, 0.0, nullptr};
  PaStreamParameters outParams{out, m_pBlock->streamOutputChannels, paFloat32 | paNonInterleaved, 0.0, nullptr};
  m_pStream = nullptr;
  m_pBlock->streamCopy = nullptr;
  m_pBlock->denormalModeSet.store(false);
  // The library keeps the raw pointer from get(), so this block must live until the stream has let
  // go of it; closeStream passes the shared pointer on to m_closer.
  PaError err = m_calls.open(&m_pStream, &inParams, &outParams, m_pBlock->sampleRate, framesPerBuffer,
                              paClipOff | paDitherOff, &qelPaStreamCallback, m_pBlock.get());
  m_pBlock->streamCopy = m_pStream;
  if (err != paNoError) {
    m_pStream = nullptr;
    m_pBlock->streamCopy = nullptr;
    // While the lost stream holds the library, a failure here leads to the restart offer in place
    // of the error box with its device details.
    if (stale) {
      QEL_LOG(QEL_LOG_ERROR, "Pa_OpenStream returns %s; the lost stream still holds the audio library",
              Pa_GetErrorText(err));
      offerRestart();
      return false;
    }
    const std::string api_name = qelHostApiName(m_iTechnology);
    const std::string inName = deviceName(in), outName = deviceName(out);
    QEL_LOG(QEL_LOG_ERROR, "Pa_OpenStream returns %s", Pa_GetErrorText(err));
    QEL_LOG(QEL_LOG_ERROR, "Device was in: %d, out: %d, apiType: %d", in, out, m_iTechnology);
    QEL_LOG(QEL_LOG_ERROR, "Device was in: %s, out: %s, apiType: %s", inName.c_str(), outName.c_str(),
            api_name.c_str());
    // The audio library's words alone do not say which rate would open.
    const std::string why =
        err == paInvalidSampleRate ? qelSampleRateText::refused(m_iTechnology, m_pBlock->sampleRate, deviceRate(out)) +
                                         "\n\n"
                                   : std::string();
    qelMessage(kQelBoxOkError,
               "%s%s\nInput device = %s (%d)\nOutput device = %s (%d)\nDriver mode = %s\nPortAudioChannels = "
               "%d->%d\nProcessChannels = %d",
               why.c_str(), Pa_GetErrorText(err), inName.c_str(), in, outName.c_str(), out, api_name.c_str(),
               m_pBlock->streamInputChannels, m_pBlock->streamOutputChannels, m_pBlock->processChannels);
    return false;
  }
  QEL_LOG(QEL_LOG_VERBOSE, "Starting stream with devices %d, %d, %s", in, out,
          qelHostApiName(m_iTechnology).c_str());
  if (qelIsLogging()) logStreamDetails();

  err = m_calls.start(m_pStream);
  if (err != paNoError) {
    QEL_LOG(QEL_LOG_ERROR, "Pa_StartStream returns %s", Pa_GetErrorText(err));
    qelMessage(kQelBoxOkError, "%s", Pa_GetErrorText(err));
    // A stream that opened but did not start must still be closed; streamCopy then takes whatever
    // the close leaves in m_pStream.
    qelPaCloseStream(&m_pStream, m_calls.close);
    m_pBlock->streamCopy = m_pStream;
    return false;
  }
  m_pref.save();
  return true;
}

void qelAudioHost::logStreamDetails() const {
  if (const PaStreamInfo* si = Pa_GetStreamInfo(m_pStream)) {
    QEL_LOG(QEL_LOG_TEXTDUMP, "Actual soundcard samplerate: %f", si->sampleRate);
    QEL_LOG(QEL_LOG_TEXTDUMP, "Built in soundcard latency: in: %f / out: %f sec", si->inputLatency,
            si->outputLatency);
    // Seconds times rate: 0.01 s at 48000 Hz is 480 samples. The stream's own rate is used, as it
    // can differ from the one asked for.
    QEL_LOG(QEL_LOG_TEXTDUMP, "Built in soundcard latency: %f, %f samples", si->inputLatency * si->sampleRate,
            si->outputLatency * si->sampleRate);
  }
  const PaDeviceInfo* info = Pa_GetDeviceInfo(qelDeviceValue::deviceIndex(m_pBlock->deviceIn));
  if (!info) return;
  QEL_LOG(QEL_LOG_TEXTDUMP, "Device: %s", info->name);
  QEL_LOG(QEL_LOG_TEXTDUMP, "HostApi: %d", info->hostApi);
  if (const PaHostApiInfo* api = Pa_GetHostApiInfo(info->hostApi))
    QEL_LOG(QEL_LOG_TEXTDUMP, "Api type: %d, %s, %s", api->type, qelHostApiName(api->type).c_str(), api->name);
  QEL_LOG(QEL_LOG_TEXTDUMP, "defaultLowInputLatency: %f", info->defaultLowInputLatency);
  QEL_LOG(QEL_LOG_TEXTDUMP, "defaultLowOutputLatency: %f", info->defaultLowOutputLatency);
  QEL_LOG(QEL_LOG_TEXTDUMP, "defaultHighInputLatency: %f", info->defaultHighInputLatency);
  QEL_LOG(QEL_LOG_TEXTDUMP, "defaultHighOutputLatency: %f", info->defaultHighOutputLatency);
}

bool qelAudioHost::stopAudio() {
  if (!m_bPrepared) {
    QEL_LOG(QEL_LOG_WARNING, "Audio not prepared");
    return false;
  }
  if (!m_pStream) {
    QEL_LOG(QEL_LOG_WARNING, "No audio stream");
    return false;
  }
  // The stream closes before the engines are unprepared, as its callback may use them until then.
  closeStream();
  m_wrapper.unprepareProcessing();
  return true;
}

// Hands the stream to m_closer and settles the fate of the callback block. After Closed or Failed
// the block is used again; after another result it is given up and a new one takes its place.
void qelAudioHost::closeStream() {
  PaStream* stream = m_pStream;
  m_pStream = nullptr;
  const qelStreamCloser::Result result = m_closer.stopAndClose(stream, m_calls, m_pBlock);
  if (result == qelStreamCloser::Result::Closed || result == qelStreamCloser::Result::Failed) {
    m_pBlock->streamCopy = nullptr;
    return;
  }
  // The old block stays with the stream, abandoned or left open, that may still call back into it.
  m_pBlock->abandoned = true;
  auto fresh = std::make_shared<qelAudioCallbackBlock>();
  // The next stream starts with the same choices but a block of its own: were the old one used
  // again, clearing abandoned would let the lingering callback back into the engines.
  copySettings(*m_pBlock, *fresh);
  m_pBlock = std::move(fresh);
}

// Meant to be polled; returns true only when it found and handled a loss. isActive gives 1 for a
// running stream, so both 0, for one that ended, and a negative error code count as lost.
bool qelAudioHost::checkStream() {
  // Under the devices dialog the dialog's end looks at the stream.
  if (m_bChoosingDevices || !m_pStream || m_calls.isActive(m_pStream) == 1) return false;
  QEL_LOG(QEL_LOG_ERROR, "The audio stream has ended by itself: the audio device was lost");
  closeStream();
  m_wrapper.unprepareProcessing();
  m_bLost = true;
  m_bAudioFailed = true;
  if (m_hooks.streamLost) m_hooks.streamLost();
  // The stream is closed before the box opens, so the polling timer finds nothing more to say.
  int32_t answer = qelMessage(kQelBoxYesNoCancelWarning, "%s", tr(kDeviceLostText).c_str());
  if (m_iTechnology == kHostApiJack) answer = waitForJackServer(answer);
  if (answer == kQelAnswerYes) {
    // After the restart offer the user has decided; the dialog would only fail the same way.
    if (!startAudio() && !m_bRestartOffered) chooseDevices();
  } else if (answer == kQelAnswerNo) {
    chooseDevices();
  }
  return true;
}

// Returns the user's final answer, which may have turned from Yes to No or Cancel in the second
// box. No and Cancel pass straight through without a probe.
int32_t qelAudioHost::waitForJackServer(int32_t answer) {
  // Without its server a retry opens nothing here, and a restart would come up in a
  // session whose audio library never sees the server when it returns.
  while (answer == kQelAnswerYes) {
    // Without a probe the server is taken to be running, or the loop could not end on Yes.
    const qelJackServerProbe::Answer server = m_jackProbe ? m_jackProbe() : qelJackServerProbe::Answer{true, ""};
    if (server.running) break;
    QEL_LOG(QEL_LOG_WARNING, "The JACK server does not answer yet: %s", server.reason.c_str());
    answer = qelMessage(kQelBoxYesNoCancelWarning, "%s", tr(kNoJackServerText).c_str());
  }
  return answer;
}

// True means that there was nothing to do or that a reopening was carried out; false means that a
// stream still holds the library, and m_bLost then stays set for a later try.
bool qelAudioHost::reopenAfterLoss() {
  if (!m_bLost || !m_bPrepared) return true;
  // Terminating now would stop and close the lost stream again: wait for a dead server
  // and call into its client. The loss stays noted, so a later try reopens once a stream
  // that was only slow to close has let go; one left open holds the library for good.
  m_closer.prune();
  if (libraryHeld()) {
    QEL_LOG(QEL_LOG_WARNING, "The lost audio stream still holds the audio library; it is not reopened");
    return false;
  }
  m_bLost = false;
  QEL_LOG(QEL_LOG_STATUS, "Reopening the audio library after a lost device");
  reopenLibrary();
  return true;
}

// Terminating closes the library's open streams and ends the validity of device indices and info
// pointers, so it has to run with no stream in use, and anything read earlier has to be fetched
// again. A failed Pa_Initialize is only logged.
void qelAudioHost::reopenLibrary() {
  Pa_Terminate();
  const PaError err = Pa_Initialize();
  if (err != paNoError) QEL_LOG(QEL_LOG_ERROR, "Audio could not initialize! %s", Pa_GetErrorText(err));
}

void qelAudioHost::refreshDevices() {
  // After a loss only reopenAfterLoss acts: it brings a fresh list, or leaves the old one while a
  // stream still holds the library.
  if (m_bLost) {
    reopenAfterLoss();
    return;
  }
  // The audio library looks for a JACK server only when it is opened: one started since
  // is listed only after the library is opened again. Not while a stream or a closing one
  // holds it, and not for the dialog of the preparation, which opened it just now.
  m_closer.prune();
  if (!m_bPrepared || m_bChoosingInPreparation || m_pStream || libraryHeld()) return;
  if (Pa_HostApiTypeIdToHostApiIndex(paJACK) >= 0) return;
  QEL_LOG(QEL_LOG_STATUS, "The audio library offers no JACK; it is opened again to find a server started since");
  reopenLibrary();
}

void qelAudioHost::offerRestart() {
  // Set even when the user then declines: checkStream does not follow the refusal with the device
  // dialog.
  m_bRestartOffered = true;
  if (qelMessage(kQelBoxYesNoWarning, "%s", tr(kRestartText).c_str()) != kQelAnswerYes) return;
  QEL_LOG(QEL_LOG_STATUS, "Restarting the program to reopen the audio");
  if (m_hooks.restartProgram) m_hooks.restartProgram();
}

bool qelAudioHost::unprepareAudioSubSystem() {
  if (m_bPrepared) {
    // Has to come while m_bPrepared is still set, since stopAudio returns at once without it. With
    // no stream it only logs a warning.
    stopAudio();
    // Terminating would stop and close a stream the library still holds again, and wait
    // for a dead server or call into its client.
    m_closer.prune();
    if (libraryHeld())
      QEL_LOG(QEL_LOG_WARNING, "The audio library still holds a lost or closing stream; it is left open");
    else
      Pa_Terminate();
    m_bPrepared = false;
    QEL_LOG(QEL_LOG_STATUS, "Audio subsystem unprepared");
  } else {
    QEL_LOG(QEL_LOG_WARNING, "Audio not prepared.");
  }
  return true;
}

// -1 stands for no stream; otherwise the load fraction is scaled, so 0.25 reads as 25. The reading
// goes through the block's cpuLoadOf, which a test can replace.
double qelAudioHost::cpuLoadPercent() const { return m_pStream ? m_pBlock->cpuLoadOf(m_pStream) * 100.0 : -1.0; }
