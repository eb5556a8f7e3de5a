/*
 * Lists the ALSA sequencer's writable ports and sends MIDI messages to one of them. Listing and
 * opening each start a sequencer client and walk the ports through WritablePorts, so an index
 * means a position in that walk and may name another port once clients come or go. On success the
 * handle and the encoder pass to AlsaSeqPort, which frees them in Close; its mutex keeps sends and
 * Close apart, and a null seq_ marks the port as closed.
 */
#include "platform/AlsaSeqMidiOut.h"

#include "platform/QuietAlsa.h"

#include <alsa/asoundlib.h>

#include <mutex>
#include <string>

namespace zep {

namespace {

struct SeqAddress {
    int client = 0;
    int port = 0;
    std::string name;
};

snd_seq_t* OpenSequencer() {
    SilenceAlsaLibraryErrors();
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0)
        return nullptr;
    return seq;
}

std::vector<SeqAddress> WritablePorts(snd_seq_t* seq) {
    std::vector<SeqAddress> ports;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // The query looks for the next higher id, so -1 starts it before client 0; the port search
    // below starts the same way for each client.
    snd_seq_client_info_set_client(client, -1);
    const unsigned int wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    while (snd_seq_query_next_client(seq, client) >= 0) {
        int id = snd_seq_client_info_get_client(client);
        // The system client and this program's own client are no targets for music.
        if (id == SND_SEQ_CLIENT_SYSTEM || id == snd_seq_client_id(seq))
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            unsigned int caps = snd_seq_port_info_get_capability(port);
            if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT) != 0)
                continue;
            ports.push_back(SeqAddress{id, snd_seq_port_info_get_port(port),
                                       std::string(snd_seq_client_info_get_name(client)) + ": " +
                                           snd_seq_port_info_get_name(port)});
        }
    }
    return ports;
}

class AlsaSeqPort : public MidiOutPort {
public:
    AlsaSeqPort(snd_seq_t* seq, int port, snd_midi_event_t* encoder)
        : seq_(seq), port_(port), encoder_(encoder) {}
    ~AlsaSeqPort() override { Close(); }

    bool SendShort(uint8_t status, uint8_t data1, uint8_t data2) override {
        int length = ShortMessageLength(status);
        if (length == 0)
            return false;
        const unsigned char bytes[3] = {status, data1, data2};
        std::lock_guard<std::mutex> lock(mutex_);
        if (!seq_)
            return false;
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        // Each message stands alone: no running status carries over from the last one.
        snd_midi_event_reset_encode(encoder_);
        // Only `length` bytes go in, so an unused data byte is ignored; any other return value
        // means the bytes did not form one whole event.
        if (snd_midi_event_encode(encoder_, bytes, length, &event) != length ||
            event.type == SND_SEQ_EVENT_NONE)
            return false;
        return Output(event);
    }

    bool SendSysEx(std::span<const uint8_t> message) override {
        if (message.empty())
            return false;
        std::lock_guard<std::mutex> lock(mutex_);
        if (!seq_)
            return false;
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        // The event only points at the caller's bytes, which is enough because Output sends it
        // before returning.
        snd_seq_ev_set_sysex(&event, static_cast<unsigned int>(message.size()),
                             const_cast<uint8_t*>(message.data()));
        return Output(event);
    }

    // Takes no lock here: the mutex is not recursive, and the send methods lock it themselves.
    bool Reset() override { return SendAllNotesAndSoundOff(*this); }

    bool Close() override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!seq_)
            return false;
        snd_seq_drain_output(seq_);
        snd_midi_event_free(encoder_);
        bool closed = snd_seq_close(seq_) >= 0;
        seq_ = nullptr;
        encoder_ = nullptr;
        return closed;
    }

private:
    // The caller holds the mutex and has checked seq_. The event goes to whatever is subscribed to
    // the port, unscheduled and past the output buffer, so no later drain is needed to send it.
    bool Output(snd_seq_event_t& event) {
        snd_seq_ev_set_source(&event, port_);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        return snd_seq_event_output_direct(seq_, &event) >= 0;
    }

    std::mutex mutex_;
    snd_seq_t* seq_;
    int port_;
    snd_midi_event_t* encoder_;
};

} // namespace

std::vector<MidiOutDeviceInfo> ListAlsaSeqPorts() {
    std::vector<MidiOutDeviceInfo> devices;
    snd_seq_t* seq = OpenSequencer();
    if (!seq)
        return devices;
    for (const SeqAddress& port : WritablePorts(seq))
        devices.push_back(MidiOutDeviceInfo{static_cast<int>(devices.size()), port.name});
    snd_seq_close(seq);
    return devices;
}

MidiOutOpening OpenAlsaSeqPort(int index) {
    const std::string device = "MIDI output " + std::to_string(index) + " (an ALSA sequencer port)";
    snd_seq_t* seq = OpenSequencer();
    if (!seq)
        return MidiOutOpening{MidiOutOpenStatus::NoDevice, nullptr,
                              device + " did not open: this system has no ALSA sequencer."};
    std::vector<SeqAddress> ports = WritablePorts(seq);
    if (index < 0 || index >= static_cast<int>(ports.size())) {
        snd_seq_close(seq);
        return MidiOutOpening{MidiOutOpenStatus::NoDevice, nullptr,
                              device + " did not open: the sequencer has no such port now."};
    }
    snd_seq_set_client_name(seq, "ZEP");
    int port =
        snd_seq_create_simple_port(seq, "ZEP output", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    snd_midi_event_t* encoder = nullptr;
    const SeqAddress& target = ports[static_cast<size_t>(index)];
    // The tests run in this order because the connection needs the new port; the encoder comes
    // last, so a failure leaves none to free, and closing the handle also removes the port. Its 16
    // bytes are enough for short messages, as SendSysEx bypasses it.
    if (port < 0 || snd_seq_connect_to(seq, port, target.client, target.port) < 0 ||
        snd_midi_event_new(16, &encoder) < 0) {
        snd_seq_close(seq);
        return MidiOutOpening{MidiOutOpenStatus::Failed, nullptr,
                              "The ALSA sequencer port \"" + target.name + "\" did not take a connection."};
    }
    return MidiOutOpening{MidiOutOpenStatus::Opened, std::make_unique<AlsaSeqPort>(seq, port, encoder), {}};
}

} // namespace zep
