/*
 * Loads named weight tensors from a manifest and its binary files, assembles a residual network
 * from them and runs face chips through it. The constructor does all the loading: it fills the two
 * tensor maps, build() turns them into layers, and the maps are then emptied, so tensor lookups
 * work only during construction. Afterwards the network is the one piece of shared state, and
 * describe() takes a mutex around it. Problems found in the manifest or the weights end
 * construction with an exception.
 */
#include "learned_descriptor.h"

#include <opencv2/core/persistence.hpp>
#include <opencv2/dnn.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace vellora::vireomix {
namespace {

// Mean of the training chips per channel (R, G, B) and the input divisor.
constexpr float kMean[3] = {122.782f, 117.001f, 104.298f};
// Applied after the mean is subtracted: a red value of 255 becomes (255 - 122.782) / 256, about
// 0.516.
constexpr float kInputDivisor = 256.0f;
// Bounds the bytes of one file and, in the constructor, the number of values in one tensor.
constexpr std::size_t kMaxFileBytes = 256u * 1024u * 1024u;

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg() gives -1 on failure, so the sign is tested before the cast to an unsigned type. The
    // limit is applied before memory is reserved.
    if (size < 0 || static_cast<std::size_t>(size) > kMaxFileBytes)
        throw std::runtime_error("unexpected size of " + path);
    in.seekg(0);
    std::string data(static_cast<std::size_t>(size), '\0');
    if (size > 0 && !in.read(&data[0], size)) throw std::runtime_error("cannot read " + path);
    return data;
}

// A file directly under the root gives an empty string, which still works because the caller
// appends "/" and the name.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

LearnedDescriptor::LearnedDescriptor(const std::string& manifestPath) {
    // The manifest is a JSON array; OpenCV's reader wants an object at the top.
    const std::string json = "{\"groups\":" + readWhole(manifestPath) + "}";
    cv::FileStorage fs;
    // OpenCV reports bad JSON with its own exception type; it is translated so that callers get a
    // std::runtime_error naming the manifest.
    try {
        fs.open(json,
                cv::FileStorage::READ | cv::FileStorage::MEMORY | cv::FileStorage::FORMAT_JSON);
    } catch (const cv::Exception&) {
        throw std::runtime_error("malformed weights manifest " + manifestPath);
    }
    if (!fs.isOpened()) throw std::runtime_error("malformed weights manifest " + manifestPath);
    const cv::FileNode groups = fs["groups"];
    if (!groups.isSeq()) throw std::runtime_error("malformed weights manifest " + manifestPath);

    const std::string folder = folderOf(manifestPath);
    for (const cv::FileNode& group : groups) {
        // The files of a group are joined in listed order before any tensor is cut out, so a
        // tensor may begin in one file and end in the next. Each group starts again with an empty
        // buffer and offset 0.
        std::string data;
        const cv::FileNode paths = group["paths"];
        if (!paths.isSeq()) throw std::runtime_error("weights manifest without paths");
        for (const cv::FileNode& p : paths) {
            const std::string name = static_cast<std::string>(p);
            // Only plain names beside the manifest are accepted: "../a", "/a" and ".a" are all
            // refused.
            if (name.empty() || name.find('/') != std::string::npos || name[0] == '.')
                throw std::runtime_error("unexpected weights file name in the manifest");
            data += readWhole(folder + "/" + name);
        }
        std::size_t offset = 0;
        const cv::FileNode weights = group["weights"];
        if (!weights.isSeq()) throw std::runtime_error("weights manifest without weights");
        for (const cv::FileNode& w : weights) {
            const std::string name = static_cast<std::string>(w["name"]);
            std::vector<int> shape;
            // Starting at 1 makes a tensor with an empty shape hold a single value.
            std::size_t count = 1;
            for (const cv::FileNode& d : w["shape"]) {
                const int v = static_cast<int>(d);
                if (v <= 0 || v > 65536) throw std::runtime_error("bad shape of " + name);
                shape.push_back(v);
                count *= static_cast<std::size_t>(v);
                // Checked after every factor, so count is at most 2^28 before the next
                // multiplication by at most 2^16, and the product fits a 64-bit size_t.
                if (count > kMaxFileBytes) throw std::runtime_error("bad shape of " + name);
            }
            std::vector<float> values(count);
            const cv::FileNode q = w["quantization"];
            if (!q.empty() && q.isMap()) {
                if (static_cast<std::string>(q["dtype"]) != "uint8")
                    throw std::runtime_error("unsupported quantisation of " + name);
                const double scale = static_cast<double>(q["scale"]);
                const double min = static_cast<double>(q["min"]);
                if (offset + count > data.size())
                    throw std::runtime_error("weights file too short");
                // Each byte stands for byte * scale + min: with scale 0.01 and min -1.2, byte 120
                // gives 0. The cast to unsigned char matters where char is signed, as byte 200
                // would otherwise read as -56.
                for (std::size_t i = 0; i < count; ++i)
                    values[i] = static_cast<float>(
                        static_cast<unsigned char>(data[offset + i]) * scale + min);
                offset += count;
            } else {
                if (static_cast<std::string>(w["dtype"]) != "float32")
                    throw std::runtime_error("unsupported type of " + name);
                if (offset + count * 4 > data.size())
                    throw std::runtime_error("weights file too short");
                // Copied rather than read through a float pointer, because the offset need not be
                // a multiple of 4: a quantised tensor of three values leaves the next one at
                // offset 3.
                std::memcpy(values.data(), data.data() + offset, count * 4);  // little-endian host
                offset += count * 4;
            }
            // A repeated name replaces the earlier tensor. Both maps are set together, since
            // tensor() relies on a name in one being in the other.
            tensors_[name] = std::move(values);
            shapes_[name] = std::move(shape);
        }
    }

    build();
    // The layers hold their own copies of the weights by now, so the maps can go.
    tensors_.clear();
    shapes_.clear();
}

// The reference points into tensors_ and is valid only until the constructor clears it.
const std::vector<float>& LearnedDescriptor::tensor(const std::string& name,
                                                    const std::vector<int>& shape) const {
    const auto it = tensors_.find(name);
    if (it == tensors_.end()) throw std::runtime_error("weights lack " + name);
    if (shapes_.at(name) != shape) throw std::runtime_error("unexpected shape of " + name);
    return it->second;
}

// Folds the scale layer into the convolution: gain * (f * x + bias) + shift equals (gain * f) * x
// + (gain * bias + shift), so one layer does the work of two.
LearnedDescriptor::Conv LearnedDescriptor::loadConv(const std::string& prefix, int kernel, int cin,
                                                    int cout) const {
    // Stored [height][width][in][out]; OpenCV wants [out][in][height][width].
    const std::vector<float>& f = tensor(prefix + "/conv/filters", {kernel, kernel, cin, cout});
    const std::vector<float>& bias = tensor(prefix + "/conv/bias", {cout});
    const std::vector<float>& gain = tensor(prefix + "/scale/weights", {cout});
    const std::vector<float>& shift = tensor(prefix + "/scale/biases", {cout});
    Conv c;
    c.filters.create(std::vector<int>{cout, cin, kernel, kernel}, CV_32F);
    c.bias.create(1, cout, CV_32F);
    float* w = c.filters.ptr<float>();
    // With kernel 3, cin 32 and cout 64, the weight for o = 1, i = 2, y = 0, x = 1 moves from
    // index (1 * 32 + 2) * 64 + 1 = 2177 to (34 * 3 + 0) * 3 + 1 = 307.
    for (int o = 0; o < cout; ++o) {
        for (int i = 0; i < cin; ++i)
            for (int y = 0; y < kernel; ++y)
                for (int x = 0; x < kernel; ++x)
                    w[((o * cin + i) * kernel + y) * kernel + x] =
                        f[((static_cast<std::size_t>(y) * kernel + x) * cin + i) * cout + o] *
                        gain[o];
        c.bias.at<float>(0, o) = bias[o] * gain[o] + shift[o];
    }
    return c;
}

namespace {

// Builds the network layer by layer, keeping track of the last layer and of
// the feature map's size.
class NetBuilder {
public:
    // The network's input is layer 0, which is why the first convolution is connected from 0.
    explicit NetBuilder(cv::dnn::Net& net) : net_(net) { net_.setInputsNames({"data"}); }

    // Kernel size and output count come from the filter's own shape, [out][in][height][width]. The
    // id returned is that of the ReLU when one is added, so the caller can chain from it directly.
    int conv(int from, const std::string& name, const cv::Mat& filters, const cv::Mat& bias,
             int stride, int pad, bool relu) {
        cv::dnn::LayerParams p;
        p.set("kernel_size", filters.size[2]);
        p.set("stride", stride);
        p.set("pad", pad);
        p.set("num_output", filters.size[0]);
        p.set("bias_term", true);
        p.blobs = {filters, bias};
        int id = add(from, name, "Convolution", p);
        if (relu) id = this->relu(id, name + "/relu");
        return id;
    }

    int relu(int from, const std::string& name) {
        cv::dnn::LayerParams p;
        return add(from, name, "ReLU", p);
    }

    int pool(int from, const std::string& name, const char* kind, int size, int stride) {
        cv::dnn::LayerParams p;
        p.set("pool", kind);
        p.set("kernel_size", size);
        p.set("stride", stride);
        p.set("pad", 0);
        // Rounding down keeps the real map size equal to what validSize() and side / 2 predict in
        // build().
        p.set("ceil_mode", false);
        return add(from, name, "Pooling", p);
    }

    // Zeros after the end of the channel, height and width axes.
    int pad(int from, const std::string& name, int channels, int rows, int cols) {
        // One before/after pair per axis, in the order batch, channel, height, width.
        const int paddings[8] = {0, 0, 0, channels, 0, rows, 0, cols};
        cv::dnn::LayerParams p;
        p.set("paddings", cv::dnn::DictValue::arrayInt(paddings, 8));
        p.set("value", 0.0);
        return add(from, name, "Padding", p);
    }

    // Both inputs must have the same shape; build() pads them beforehand where they differ.
    int sum(int a, int b, const std::string& name) {
        cv::dnn::LayerParams p;
        p.set("operation", "sum");
        p.name = name;
        p.type = "Eltwise";
        const int id = net_.addLayer(name, "Eltwise", p);
        net_.connect(a, 0, id, 0);
        net_.connect(b, 0, id, 1);
        return id;
    }

    int add(int from, const std::string& name, const char* type, cv::dnn::LayerParams& p) {
        p.name = name;
        p.type = type;
        const int id = net_.addLayer(name, type, p);
        net_.connect(from, 0, id, 0);
        return id;
    }

private:
    cv::dnn::Net& net_;
};

// Output side of a convolution without padding.
int validSize(int in, int kernel, int stride) {
    return (in - kernel) / stride + 1;
}

}  // namespace

// side and channels must mirror the real feature map, as the padding is computed from them. The
// side runs 150, 72, 35 through the stem and pool, then 17, 8, 4 and 2 through the four strided
// blocks.
void LearnedDescriptor::build() {
    NetBuilder b(net_);
    int side = kInputSide;
    int channels = 3;
    const Conv stem = loadConv("conv32_down", 7, 3, 32);
    int last = b.conv(0, "conv32_down", stem.filters, stem.bias, 2, 0, true);
    side = validSize(side, 7, 2);
    last = b.pool(last, "pool", "max", 3, 2);
    side = validSize(side, 3, 2);
    channels = 32;

    struct BlockSpec {
        const char* name;
        int out;
        bool down;
    };
    // Order matters: each block takes its input channels from the one before. A block that is not
    // strided must keep the channel count, because its input is added unchanged.
    const BlockSpec specs[] = {
        {"conv32_1", 32, false},   {"conv32_2", 32, false},        {"conv32_3", 32, false},
        {"conv64_down", 64, true}, {"conv64_1", 64, false},        {"conv64_2", 64, false},
        {"conv64_3", 64, false},   {"conv128_down", 128, true},    {"conv128_1", 128, false},
        {"conv128_2", 128, false}, {"conv256_down", 256, true},    {"conv256_1", 256, false},
        {"conv256_2", 256, false}, {"conv256_down_out", 256, true}};
    for (const BlockSpec& s : specs) {
        const std::string n = s.name;
        const Conv c1 = loadConv(n + "/conv1", 3, channels, s.out);
        const Conv c2 = loadConv(n + "/conv2", 3, s.out, s.out);
        // Padding 1 with a 3 x 3 kernel keeps the side, so input and output add up directly. The
        // second convolution has no ReLU of its own; it follows the sum.
        if (!s.down) {
            int x = b.conv(last, n + "/conv1", c1.filters, c1.bias, 1, 1, true);
            x = b.conv(x, n + "/conv2", c2.filters, c2.bias, 1, 1, false);
            last = b.relu(b.sum(x, last, n + "/sum"), n + "/relu");
            continue;
        }
        // Strided branch beside a 2 x 2 average of the input; the branch
        // may come out one row and column short (zeros there), the average
        // has too few channels (zeros after them).
        int x = b.conv(last, n + "/conv1", c1.filters, c1.bias, 2, 0, true);
        x = b.conv(x, n + "/conv2", c2.filters, c2.bias, 1, 1, false);
        const int branch = validSize(side, 3, 2);
        const int pooledSide = side / 2;
        // From side 17 both paths give 8 and nothing is added. From side 8 the branch gives 3 and
        // the average 4, so one row and one column of zeros are needed.
        if (branch != pooledSide)
            x = b.pad(x, n + "/grow", 0, pooledSide - branch, pooledSide - branch);
        int shortcut = b.pool(last, n + "/average", "ave", 2, 2);
        if (s.out != channels) shortcut = b.pad(shortcut, n + "/widen", s.out - channels, 0, 0);
        last = b.relu(b.sum(x, shortcut, n + "/sum"), n + "/relu");
        side = pooledSide;
        channels = s.out;
    }
    cv::dnn::LayerParams global;
    global.set("pool", "ave");
    global.set("global_pooling", true);
    last = b.add(last, "mean", "Pooling", global);

    const std::vector<float>& fc = tensor("fc", {256, kLength});
    // Stored as [in][out], while InnerProduct wants a row per output. The transpose makes a new
    // matrix, so the tensor behind the const_cast is never written.
    cv::Mat weights = cv::Mat(256, kLength, CV_32F, const_cast<float*>(fc.data())).t();
    cv::dnn::LayerParams p;
    p.set("num_output", kLength);
    p.set("bias_term", false);
    p.blobs = {weights};
    b.add(last, "fc", "InnerProduct", p);
    net_.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    net_.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
}

std::vector<float> LearnedDescriptor::describe(const cv::Mat& rgbChip) const {
    CV_Assert(rgbChip.type() == CV_8UC3 && rgbChip.rows == kInputSide &&
              rgbChip.cols == kInputSide);
    // The chip is already R first, matching kMean, so channels are not swapped; the empty size
    // keeps it at 150 x 150.
    const cv::Mat blob =
        cv::dnn::blobFromImage(rgbChip, 1.0 / kInputDivisor, cv::Size(),
                               cv::Scalar(kMean[0], kMean[1], kMean[2]), false, false);
    // Held until the values are copied out, since the output may share memory that the next run
    // overwrites.
    std::lock_guard<std::mutex> lock(mutex_);
    net_.setInput(blob);
    const cv::Mat out = net_.forward();
    CV_Assert(out.total() == static_cast<std::size_t>(kLength));
    const float* v = out.ptr<float>();
    return std::vector<float>(v, v + kLength);
}

// Compares only up to the shorter length, so an empty vector gives 0, the same as a perfect match.
// Pass two full descriptors.
float LearnedDescriptor::distance(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const double d = a[i] - b[i];
        sum += d * d;
    }
    return static_cast<float>(std::sqrt(sum));
}

}  // namespace vellora::vireomix
