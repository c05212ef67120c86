// Reference side of the save-file compatibility check: the five saved classes
// with the same names, fields and field order as the game's C++ records,
// serialised by the runtime's own BinaryFormatter. Built as assembly
// "QuizDuel" 1.0.0.0 so that its library record names what our writer names.
//
// Usage (several files per call, since starting the runtime is the slow part):
//   QuizDuel.exe write DESC OUT [DESC OUT ...]   graphs from description files -> BinaryFormatter bytes
//   QuizDuel.exe read FILE [FILE ...]            BinaryFormatter reads each FILE and prints its
//                                                description, each followed by a line "=="
//   QuizDuel.exe bench N DESC                    times N saves and N loads of the graph in memory
//
// A description is one "Key Value" pair per line. Floats are the 8 hex digits of
// their bits (exact for NaN payloads and denormals), booleans 0/1, integers
// decimal, the string "null" or "hex:" followed by the hex of its UTF-8 bytes.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class Vector3DataType {
    public float X;
    public float Y;
    public float Z;
}

[Serializable]
public class QuaternionDataType {
    public float X;
    public float Y;
    public float Z;
    public float W;
}

[Serializable]
public class SettingsData {
    public bool Sounds;
    public bool Vibration;
    public float CameraMoveMin;
    public float CameraMoveMax;
    public float FreeCameraCameraMoveFactor;
    public float FreeCameraCameraMoveFactorDefault;
    public float FreeCameraMoveFactor;
    public float FreeCameraMoveFactorDefault;
    public float FreeCameraSpeed;
    public float FreeCameraSpeedDefault;
    public Vector3DataType FreeCameraPositionOffset;
    public Vector3DataType FreeCameraPositionOffsetDefault;
    public Vector3DataType FreeCameraAngles;
    public Vector3DataType FreeCameraAnglesDefault;
    public Vector3DataType TargetCameraPosOffset;
    public Vector3DataType TargetCameraPosOffsetDefault;
    public Vector3DataType TargetCameraLookOffset;
    public Vector3DataType TargetCameraLookOffsetDefault;
    public float TargetCameraFollowSpeed;
    public float TargetCameraFollowSpeedDefault;
    public float TargetCameraLookSpeed;
    public float TargetCameraLookSpeedDefault;
    public string RemoteLevelOrder;
}

[Serializable]
public class PlayerData {
    public int Money;
    public Vector3DataType PlayerPosition;
    public QuaternionDataType PlayerRotation;
    public float PlayerSpeed;
    public bool TutorialFinished;
}

[Serializable]
public class GameData {
    public SettingsData Settings;
    public PlayerData Player;
    public int LevelNumber;
}

static class Description {
    static readonly string[] Vectors = {
        "FreeCameraPositionOffset", "FreeCameraPositionOffsetDefault", "FreeCameraAngles",
        "FreeCameraAnglesDefault", "TargetCameraPosOffset", "TargetCameraPosOffsetDefault",
        "TargetCameraLookOffset", "TargetCameraLookOffsetDefault"};
    static readonly string[] SettingsFloatsBefore = {
        "CameraMoveMin", "CameraMoveMax", "FreeCameraCameraMoveFactor",
        "FreeCameraCameraMoveFactorDefault", "FreeCameraMoveFactor", "FreeCameraMoveFactorDefault",
        "FreeCameraSpeed", "FreeCameraSpeedDefault"};
    static readonly string[] SettingsFloatsAfter = {
        "TargetCameraFollowSpeed", "TargetCameraFollowSpeedDefault", "TargetCameraLookSpeed",
        "TargetCameraLookSpeedDefault"};

    static string F(float f) {
        return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8");
    }
    static string B(bool b) { return b ? "1" : "0"; }
    static string S(string s) {
        if (s == null) return "null";
        var sb = new StringBuilder("hex:");
        foreach (byte b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2"));
        return sb.ToString();
    }

    static object Field(object o, string name) { return o.GetType().GetField(name).GetValue(o); }

    public static string Write(GameData g) {
        var sb = new StringBuilder();
        Action<string, string> line = (k, v) => sb.Append(k).Append(' ').Append(v).Append('\n');
        line("LevelNumber", g.LevelNumber.ToString());
        SettingsData s = g.Settings;
        line("Settings.Sounds", B(s.Sounds));
        line("Settings.Vibration", B(s.Vibration));
        foreach (string n in SettingsFloatsBefore) line("Settings." + n, F((float)Field(s, n)));
        foreach (string n in Vectors) {
            var v = (Vector3DataType)Field(s, n);
            line("Settings." + n + ".X", F(v.X));
            line("Settings." + n + ".Y", F(v.Y));
            line("Settings." + n + ".Z", F(v.Z));
        }
        foreach (string n in SettingsFloatsAfter) line("Settings." + n, F((float)Field(s, n)));
        line("Settings.RemoteLevelOrder", S(s.RemoteLevelOrder));
        PlayerData p = g.Player;
        line("Player.Money", p.Money.ToString());
        line("Player.PlayerPosition.X", F(p.PlayerPosition.X));
        line("Player.PlayerPosition.Y", F(p.PlayerPosition.Y));
        line("Player.PlayerPosition.Z", F(p.PlayerPosition.Z));
        line("Player.PlayerRotation.X", F(p.PlayerRotation.X));
        line("Player.PlayerRotation.Y", F(p.PlayerRotation.Y));
        line("Player.PlayerRotation.Z", F(p.PlayerRotation.Z));
        line("Player.PlayerRotation.W", F(p.PlayerRotation.W));
        line("Player.PlayerSpeed", F(p.PlayerSpeed));
        line("Player.TutorialFinished", B(p.TutorialFinished));
        return sb.ToString();
    }

    static float PF(Dictionary<string, string> d, string k) {
        uint bits = Convert.ToUInt32(d[k], 16);
        return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
    }
    static string PS(string v) {
        if (v == "null") return null;
        if (!v.StartsWith("hex:")) throw new FormatException("bad string value " + v);
        string hex = v.Substring(4);
        var bytes = new byte[hex.Length / 2];
        for (int i = 0; i < bytes.Length; i++) bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
        return Encoding.UTF8.GetString(bytes);
    }

    public static GameData Parse(string text) {
        var d = new Dictionary<string, string>();
        foreach (string raw in text.Split('\n')) {
            string l = raw.Trim();
            if (l.Length == 0) continue;
            int sp = l.IndexOf(' ');
            d[l.Substring(0, sp)] = l.Substring(sp + 1);
        }
        var g = new GameData();
        var s = new SettingsData();
        g.Settings = s;
        g.LevelNumber = int.Parse(d["LevelNumber"]);
        s.Sounds = d["Settings.Sounds"] == "1";
        s.Vibration = d["Settings.Vibration"] == "1";
        foreach (string n in SettingsFloatsBefore) s.GetType().GetField(n).SetValue(s, PF(d, "Settings." + n));
        foreach (string n in Vectors) {
            var v = new Vector3DataType();
            v.X = PF(d, "Settings." + n + ".X");
            v.Y = PF(d, "Settings." + n + ".Y");
            v.Z = PF(d, "Settings." + n + ".Z");
            s.GetType().GetField(n).SetValue(s, v);
        }
        foreach (string n in SettingsFloatsAfter) s.GetType().GetField(n).SetValue(s, PF(d, "Settings." + n));
        s.RemoteLevelOrder = PS(d["Settings.RemoteLevelOrder"]);
        var p = new PlayerData();
        g.Player = p;
        p.Money = int.Parse(d["Player.Money"]);
        p.PlayerPosition = new Vector3DataType();
        p.PlayerPosition.X = PF(d, "Player.PlayerPosition.X");
        p.PlayerPosition.Y = PF(d, "Player.PlayerPosition.Y");
        p.PlayerPosition.Z = PF(d, "Player.PlayerPosition.Z");
        p.PlayerRotation = new QuaternionDataType();
        p.PlayerRotation.X = PF(d, "Player.PlayerRotation.X");
        p.PlayerRotation.Y = PF(d, "Player.PlayerRotation.Y");
        p.PlayerRotation.Z = PF(d, "Player.PlayerRotation.Z");
        p.PlayerRotation.W = PF(d, "Player.PlayerRotation.W");
        p.PlayerSpeed = PF(d, "Player.PlayerSpeed");
        p.TutorialFinished = d["Player.TutorialFinished"] == "1";
        return g;
    }
}

static class Program {
    static int Main(string[] args) {
        try {
            if (args.Length >= 3 && args.Length % 2 == 1 && args[0] == "write") {
                for (int i = 1; i < args.Length; i += 2) {
                    GameData g = Description.Parse(File.ReadAllText(args[i]));
                    using (var f = File.Create(args[i + 1])) new BinaryFormatter().Serialize(f, g);
                }
                return 0;
            }
            if (args.Length >= 2 && args[0] == "read") {
                for (int i = 1; i < args.Length; i++) {
                    using (var f = File.OpenRead(args[i])) {
                        var g = (GameData)new BinaryFormatter().Deserialize(f);
                        Console.Out.Write(Description.Write(g));
                        Console.Out.Write("==\n");
                    }
                }
                return 0;
            }
            if (args.Length == 3 && args[0] == "bench") {
                return Bench(int.Parse(args[1]), Description.Parse(File.ReadAllText(args[2])));
            }
            Console.Error.WriteLine("usage: QuizDuel.exe write DESC OUT ... | read FILE ... | bench N DESC");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine(e.ToString());
            return 1;
        }
    }

    // Same work as our benchmarks: the graph to a reused memory stream and back.
    static int Bench(int n, GameData g) {
        var formatter = new BinaryFormatter();
        var stream = new MemoryStream(1024);
        for (int i = 0; i < n / 10 + 1; i++) {  // warm the JIT and the formatter's caches
            stream.SetLength(0);
            formatter.Serialize(stream, g);
            stream.Position = 0;
            formatter.Deserialize(stream);
        }
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < n; i++) {
            stream.SetLength(0);
            formatter.Serialize(stream, g);
        }
        double saveNs = watch.Elapsed.TotalMilliseconds * 1e6 / n;
        watch.Restart();
        object last = null;
        for (int i = 0; i < n; i++) {
            stream.Position = 0;
            last = formatter.Deserialize(stream);
        }
        double loadNs = watch.Elapsed.TotalMilliseconds * 1e6 / n;
        if (!(last is GameData)) return 1;
        Console.Out.WriteLine("save_ns " + saveNs.ToString("F1", System.Globalization.CultureInfo.InvariantCulture));
        Console.Out.WriteLine("load_ns " + loadNs.ToString("F1", System.Globalization.CultureInfo.InvariantCulture));
        return 0;
    }
}
