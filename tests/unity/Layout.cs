// Prints what the C# declaration of the interface holds in the form that c_layout.py gives the C side: the
// layout of every struct; the value of every enum member, and of every constant in OvConstants; and the
// signature of every import, of every delegate in a struct and of every delegate that an import takes, as the
// marshaller passes each parameter.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using System.Runtime.InteropServices;

static class Layout {
    const BindingFlags Members = BindingFlags.Instance | BindingFlags.Static | BindingFlags.Public |
                                 BindingFlags.NonPublic;

    static void Main() {
        var lines = new List<string>();
        var taken = new HashSet<Type>();
        foreach (Type type in typeof(Orvane.Native).Assembly.GetTypes()) {
            if (type.Namespace != "Orvane") continue;
            if (type.IsEnum) {
                foreach (FieldInfo member in type.GetFields(BindingFlags.Static | BindingFlags.Public)) {
                    lines.Add("const " + type.Name + "." + member.Name.ToUpperInvariant() + " " +
                              Convert.ToInt64(member.GetRawConstantValue()));
                }
            } else if (type.IsValueType) {
                lines.Add("struct " + type.Name + " " + Marshal.SizeOf(type));
                foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public |
                                                           BindingFlags.NonPublic)) {
                    lines.Add("field " + type.Name + "." + field.Name + " " + Marshal.OffsetOf(type, field.Name));
                    if (typeof(Delegate).IsAssignableFrom(field.FieldType)) {
                        lines.Add("callback " + type.Name + "." + field.Name + " " +
                                  Signature(field.FieldType.GetMethod("Invoke")));
                    }
                }
            } else if (type.Name == "OvConstants") {
                foreach (FieldInfo constant in type.GetFields(BindingFlags.Static | BindingFlags.Public)) {
                    if (constant.IsLiteral) {
                        lines.Add("const " + constant.Name.ToUpperInvariant() + " " +
                                  Convert.ToInt64(constant.GetRawConstantValue()));
                    }
                }
            }
            foreach (MethodInfo method in type.GetMethods(Members)) {
                var import = (DllImportAttribute)Attribute.GetCustomAttribute(method, typeof(DllImportAttribute));
                if (import == null) continue;
                lines.Add("export " + (import.EntryPoint ?? method.Name) + " " + Signature(method));
                foreach (ParameterInfo parameter in method.GetParameters()) {
                    Type callback = parameter.ParameterType;
                    if (typeof(Delegate).IsAssignableFrom(callback) && taken.Add(callback)) {
                        lines.Add("callback " + callback.Name + " " + Signature(callback.GetMethod("Invoke")));
                    }
                }
            }
        }
        foreach (string line in lines) Console.WriteLine(line);
    }

    static string Signature(MethodInfo method) {
        return Kind(method.ReturnParameter) + "(" + string.Join(",", method.GetParameters().Select(Kind)) + ")";
    }

    // What the marshaller passes for a parameter or a result.
    static string Kind(ParameterInfo parameter) {
        Type type = parameter.ParameterType;
        if (type == typeof(void)) return "void";
        if (type.IsByRef || type.IsArray || type == typeof(IntPtr) || type == typeof(UIntPtr) ||
            type == typeof(string) || typeof(Delegate).IsAssignableFrom(type)) {
            return "ptr";
        }
        var marshal = (MarshalAsAttribute)Attribute.GetCustomAttribute(parameter, typeof(MarshalAsAttribute));
        if (marshal != null) {
            switch (marshal.Value) {
                case UnmanagedType.I1: return "i8";
                case UnmanagedType.U1: return "u8";
                case UnmanagedType.I2: return "i16";
                case UnmanagedType.U2: return "u16";
                case UnmanagedType.Bool:
                case UnmanagedType.I4: return "i32";
                case UnmanagedType.U4: return "u32";
                case UnmanagedType.I8: return "i64";
                case UnmanagedType.U8: return "u64";
                case UnmanagedType.R4: return "f32";
                case UnmanagedType.R8: return "f64";
            }
            throw new NotSupportedException(parameter.Member.Name + ": " + marshal.Value);
        }
        if (type == typeof(bool)) return "i32"; // unless marshalled as U1, a four-byte BOOL
        if (type.IsEnum) type = Enum.GetUnderlyingType(type);
        if (type == typeof(sbyte)) return "i8";
        if (type == typeof(byte)) return "u8";
        if (type == typeof(short)) return "i16";
        if (type == typeof(ushort)) return "u16";
        if (type == typeof(int)) return "i32";
        if (type == typeof(uint)) return "u32";
        if (type == typeof(long)) return "i64";
        if (type == typeof(ulong)) return "u64";
        if (type == typeof(float)) return "f32";
        if (type == typeof(double)) return "f64";
        if (type.IsValueType && !type.IsPrimitive) return "s" + Marshal.SizeOf(type);
        throw new NotSupportedException(parameter.Member.Name + ": " + type);
    }
}
